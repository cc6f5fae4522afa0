/*
 * Pages through a three-page tutorial, checking which page is shown, where it slides from and what
 * closes the tutorial. ShowTutor opens it at page 0, and next and back then change the page
 * number, swap the old and current rectangles and place the incoming page at once, while engine
 * frames carry out the slide. Going past either end gives the main menu back, so the tests begin
 * with ShowTutor before they move.
 */
#include "menu/Paralax_plane.h"

#include <gtest/gtest.h>

#include "menu/ItemInfo.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UIRect.h"

namespace orbek {
namespace {

// A tutorial of three pages between a previous, a current and a next point.
class Paralax_planeTest : public ::testing::Test {
 protected:
  Paralax_planeTest() {
    SceneObject& pagerObject = engine.createObject("Pager");
    // The pager must not start before its pages and points are set, since its start-up builds
    // labels_rect from them and hides the pages.
    pagerObject.setActive(false);
    pager = pagerObject.addComponent<Paralax_plane>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& page = engine.createObject("Page" + std::to_string(i));
      page.addComponent<UIRect>();
      pages.push_back(page.addComponent<ItemInfo>());
    }
    pager->labels = pages;
    pager->PreviwPoint = &point("Previous", -10);
    pager->ThisPoint = &point("This", 0);
    pager->NextPoint = &point("Next", 10);
    pager->MainMenu = &engine.createObject("MainMenu");
    pager->StartCanvas = &engine.createObject("StartCanvas");
    pager->ButtonN = &engine.createObject("ButtonN");
    pagerObject.setActive(true);
    engine.advanceFrame(0.0f);
  }
  SceneObject& point(const std::string& name, float x) {
    SceneObject& p = engine.createObject(name);
    p.node().setPosition({x, 0, 0});
    return p;
  }
  UIRect* rect(int page) { return pages[page]->object().getComponent<UIRect>(); }

  Engine engine;
  Paralax_plane* pager = nullptr;
  std::vector<ItemInfo*> pages;
};

TEST_F(Paralax_planeTest, StartHidesEveryPage) {
  ASSERT_EQ(pager->labels_rect.size(), 3u);
  for (ItemInfo* page : pages)
    EXPECT_FALSE(page->look);
}

TEST_F(Paralax_planeTest, OpeningTheTutorialShowsTheFirstPageAndHidesTheMenu) {
  pager->ShowTutor();
  EXPECT_TRUE(pages[0]->look);
  EXPECT_EQ(pager->ActualRec, rect(0));
  EXPECT_FALSE(pager->MainMenu->activeSelf());
  EXPECT_FALSE(pager->StartCanvas->activeSelf());
  EXPECT_TRUE(pager->ButtonN->activeSelf());
}

TEST_F(Paralax_planeTest, NextSlidesTheFollowingPageInFromTheNextPoint) {
  pager->ShowTutor();
  pager->next();
  EXPECT_EQ(pager->thisN, 1);
  EXPECT_FALSE(pages[0]->look);
  EXPECT_TRUE(pages[1]->look);
  EXPECT_EQ(pager->OldRec, rect(0));
  EXPECT_EQ(pager->ActualRec, rect(1));
  // The incoming page is put on the next point at 0.8 of its size by next() itself, before any
  // frame has run.
  EXPECT_EQ(rect(1)->node().position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(rect(1)->node().localScale(), glm::vec3(0.8f));
  // A rate of 10 over 0.05 seconds covers half the remaining way: x goes from 10 to 5 and the
  // scale from 0.8 to 0.9.
  pager->smth = 10.0f;
  engine.advanceFrame(0.05f);  // half way
  EXPECT_FLOAT_EQ(rect(1)->node().position().x, 5.0f);
  EXPECT_FLOAT_EQ(rect(1)->node().localScale().x, 0.9f);
  EXPECT_LT(rect(0)->node().position().x, 0.0f);  // the old page leaves toward the previous point
  // 0.84 lies four fifths of the way from 1 down to 0.8, further along than the incoming page's
  // half.
  EXPECT_NEAR(rect(0)->node().localScale().x, 0.84f, 1e-5f);  // shrinks by the factor 0.8 at once
}

TEST_F(Paralax_planeTest, MovingPastEitherEndClosesTheTutorial) {
  struct Case {
    std::string name;
    int forward;  // next() presses before the last move
    bool lastIsNext;
  };
  // From page 0, two moves reach page 2, the last, and the third next() runs off the end; back()
  // does so straight away. Both cases share one pager, so the second also shows that a closed
  // tutorial opens again.
  const Case cases[] = {{"next on the last page", 2, true}, {"back on the first page", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pager->ShowTutor();
    for (int i = 0; i < c.forward; ++i)
      pager->next();
    if (c.lastIsNext)
      pager->next();
    else
      pager->back();
    EXPECT_EQ(pager->thisN, 0);
    EXPECT_EQ(pager->ActualRec, nullptr);
    EXPECT_TRUE(pager->MainMenu->activeSelf());
    EXPECT_TRUE(pager->StartCanvas->activeSelf());
    EXPECT_FALSE(pager->ButtonN->activeSelf());
    for (ItemInfo* page : pages)
      EXPECT_FALSE(page->look);
  }
}

TEST_F(Paralax_planeTest, BackReturnsToThePreviousPageFromThePreviousPoint) {
  pager->ShowTutor();
  pager->next();
  pager->back();
  EXPECT_EQ(pager->thisN, 0);
  EXPECT_FALSE(pager->next_move);
  EXPECT_TRUE(pages[0]->look);
  // No frame runs between the moves, so the page still stands exactly where back() placed it, on
  // the opposite side from a page brought in by next().
  EXPECT_EQ(rect(0)->node().position(), glm::vec3(-10, 0, 0));
}

}  // namespace
}  // namespace orbek
