/*
 * Walks parsed scene JSON and turns it into engine objects, leaving component fields for later.
 * The add methods recurse through the build methods, which make the objects and queue work in
 * jobs_ and built_; resolve() then goes through both queues. Each scene document or template copy
 * has its own Context, which fixes the file named in messages and the root its reference paths
 * start from. Queued work holds raw pointers to contexts and into their JSON, so contexts_ must
 * keep both until resolve() is done. Callers add first, then resolve, then commit.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataLocation.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldError.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ReferenceCodec.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

using nlohmann::json;

const json* member(const json& object, std::string_view key) {
  return JsonValues::member(object, key);
}

std::string at(const std::string& list, size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

// A field name and the position inside its value: "colorKeys" + "[0].time".
std::string joined(const std::string& field, const std::string& where) {
  // Without a field name the leading dot is dropped: "" with ".position" gives "position", while
  // "transform" with ".position" gives "transform.position".
  if (field.empty())
    return where.starts_with('.') ? where.substr(1) : where;
  return field + where;
}

// Empty parts are kept: "A//B" gives "A", "" and "B", and an empty path gives one empty part. The
// result therefore has at least one part, which findAll relies on when it takes the front. The
// views point into `path`, which must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos)
      return parts;
    start = slash + 1;
  }
}

void applyTransform(Node& node, const json& transform) {
  if (!transform.is_object())
    JsonValues::wrongType("transform {\"position\", \"rotation\", \"scale\"}", transform);
  JsonValues::checkKeys(transform, {"position", "rotation", "scale"});
  // A key left out keeps the node's present value, so an override that gives only "position"
  // leaves the template's rotation and scale alone. A failed read is rethrown with its key added,
  // so the message can tell which of the three was wrong.
  auto readInto = [&transform](const char* key, auto read, auto set) {
    if (const json* value = member(transform, key)) {
      try {
        set(read(*value));
      } catch (const FieldError& e) {
        throw e.within(std::string(".") + key);
      }
    }
  };
  readInto("position", JsonValues::readVec3, [&node](glm::vec3 p) { node.setLocalPosition(p); });
  readInto("rotation", JsonValues::readRotation,
           [&node](glm::quat r) { node.setLocalRotation(r); });
  readInto("scale", JsonValues::readVec3, [&node](glm::vec3 s) { node.setLocalScale(s); });
}

// Components marked destroyed may still be listed; they are passed over, so that they do not block
// a new one of the same type.
bool hasInstance(const SceneObject& object, const TypeInfo& type) {
  for (const auto& c : object.components())
    if (!c->destroyed() && type.isInstance(*c))
      return true;
  return false;
}

}  // namespace

// One document being built: the scene file, or one copy of a template.
struct SceneBuilder::Context {
  std::shared_ptr<const SceneFile> file;
  SceneObject* root = nullptr;         // the copy's root; nullptr for a scene document
  std::string via;                     // where the copy is made, for messages
  std::vector<std::string> templates;  // the templates being copied around it, outermost first
};

// Field values waiting for pass 2. One component can have several jobs, one from the entry that
// made it and more from overrides aimed at it, and their order in the queue decides which value is
// read last.
struct SceneBuilder::FieldJob {
  Component* component;
  const TypeInfo* type;
  const json* fields;  // inside the context's file, which the builder keeps
  const Context* ctx;
};

// Recorded for each component made, even one whose entry has no "fields", so that its required
// references are checked too.
struct SceneBuilder::BuiltComponent {
  Component* component;
  const TypeInfo* type;
  const Context* ctx;
};

struct SceneBuilder::Held {
  SceneObject* object;
  bool active;  // its own flag once committed
};

// References of one document: paths from the scene's roots, or from the copy's root.
class SceneBuilder::Resolver : public ReferenceResolver {
 public:
  Resolver(const SceneBuilder& builder, const Context& ctx) : builder_(builder), ctx_(ctx) {}

  SceneObject& object(const std::string& path) override {
    // With two copies of one template, "Hand" leads to a different object in each, because each
    // copy's context carries its own root.
    const std::vector<SceneObject*> found = builder_.findAll(path, ctx_.root);
    if (found.empty())
      throw FieldError("dangling reference: no object at '" + path + "'");
    if (found.size() > 1)
      throw FieldError("ambiguous reference: " + std::to_string(found.size()) + " objects at '" +
                       path + "'");
    return *found.front();
  }

  void checkTemplate(const std::string& name) override {
    // A SceneLoadError is turned into a FieldError here, so that the guarded() call around the
    // field being read can add the object, component and field that named the template.
    try {
      if (!Templates::file(name))
        throw FieldError("unknown template '" + name + "'");
      Templates::check(builder_.engine_, name);
    } catch (const SceneLoadError& e) {
      throw FieldError("template '" + name + "' cannot be built: " + e.what());
    }
  }

 private:
  const SceneBuilder& builder_;
  const Context& ctx_;
};

SceneBuilder::SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

SceneBuilder::~SceneBuilder() {
  if (!committed_)
    discard();
}

SceneBuilder::Context& SceneBuilder::newContext() {
  // Each Context is allocated on its own, so its address holds while contexts_ grows. Queued jobs
  // and calls further up the recursion keep pointers and references to it.
  contexts_.push_back(std::make_unique<Context>());
  return *contexts_.back();
}

void SceneBuilder::fail(const Context& ctx, const std::string& object, const std::string& component,
                        const std::string& field, const std::string& what) const {
  const DataLocation location{ctx.file ? ctx.file->path() : std::string(), object, component, field,
                              ctx.via};
  throw SceneLoadError(location.describe(what));
}

template <class Step>
void SceneBuilder::guarded(const Context& ctx, const std::string& object,
                           const std::string& component, const std::string& field,
                           Step&& step) const {
  // Only FieldError is translated; other exceptions pass through. The position carried by the
  // error is joined after `field`, so that a failure deep inside a value is still reported at its
  // exact place.
  try {
    step();
  } catch (const FieldError& e) {
    fail(ctx, object, component, joined(field, e.where()), e.what());
  }
}

// ---- pass 1 ----------------------------------------------------------------------------------

void SceneBuilder::addScene(std::shared_ptr<const SceneFile> file) {
  Context& ctx = newContext();
  ctx.file = std::move(file);
  const json& root = ctx.file->root();
  guarded(ctx, "", "", "", [&root] {
    if (!root.is_object())
      JsonValues::wrongType("scene {\"objects\": [...]}", root);
    JsonValues::checkKeys(root, {"objects"});
  });
  const json* objects = member(root, "objects");
  if (!objects)
    fail(ctx, "", "", "", "missing \"objects\"");
  guarded(ctx, "", "", "objects", [objects] {
    if (!objects->is_array())
      JsonValues::wrongType("array of object entries", *objects);
  });
  for (size_t i = 0; i < objects->size(); ++i)
    buildEntry((*objects)[i], nullptr, ctx, 1, at("objects", i));
}

SceneObject& SceneBuilder::addTemplateCopy(const std::string& name, Node* parent,
                                           const std::string& via) {
  const std::string copyName = Templates::cloneName(name);
  const std::string display = parent ? parent->object().path() + "/" + copyName : copyName;
  // No outer context is given, so the chain of enclosing templates starts empty and the cycle
  // check cannot trip at this first level.
  return buildTemplateCopy(name, parent, nullptr, 1, display, copyName, via);
}

SceneObject& SceneBuilder::buildEntry(const json& entry, Node* parent, Context& ctx, int depth,
                                      const std::string& display) {
  // Top objects count as level 1, so an object at level 64 is still built and one at level 65 is
  // refused. This also bounds the recursion of the build methods.
  if (depth > kMaxDepth)
    fail(ctx, display, "", "",
         "too deep nesting: more than " + std::to_string(kMaxDepth) + " levels of objects");
  guarded(ctx, display, "", "", [&entry] {
    if (!entry.is_object())
      JsonValues::wrongType("object entry {\"name\", ...} or {\"template\", ...}", entry);
  });
  // The key alone decides the kind of entry. A plain entry that carries "overrides" is then
  // refused by the key check in buildPlain.
  if (member(entry, "template"))
    return buildInstance(entry, parent, ctx, depth, display);
  return buildPlain(entry, parent, ctx, depth, nullptr, display);
}

std::string SceneBuilder::readName(const json& entry, const Context& ctx,
                                   const std::string& display) {
  const json* name = member(entry, "name");
  if (!name)
    fail(ctx, display, "", "", "missing \"name\"");
  std::string text;
  guarded(ctx, display, "", "name", [&] { text = JsonValues::readString(*name); });
  // findAll splits paths at each slash, so an object named "A/B" could not be reached: the path
  // would ask for B under A.
  if (text.find('/') != std::string::npos)
    fail(ctx, display, "", "name", "an object name cannot contain '/' (paths use it)");
  return text;
}

SceneObject& SceneBuilder::buildPlain(const json& entry, Node* parent, Context& ctx, int depth,
                                      const std::string* forcedName, const std::string& display) {
  guarded(ctx, display, "", "", [&] {
    if (forcedName)  // a template's root: its copies are named where they are made
      JsonValues::checkKeys(entry,
                            {"tag", "layer", "active", "transform", "components", "children"});
    else
      JsonValues::checkKeys(
          entry, {"name", "tag", "layer", "active", "transform", "components", "children"});
  });
  SceneObject& object =
      createObject(forcedName ? *forcedName : readName(entry, ctx, display), parent, ctx, display);
  // Set only for the top entry of a template, and needed before resolve(), when this document's
  // references are looked up from that root. In a scene document it stays null.
  if (forcedName)
    ctx.root = &object;
  applyObjectKeys(object, entry, ctx);
  addComponents(object, entry, ctx);
  addChildren(object, entry, ctx, depth);
  return object;
}

SceneObject& SceneBuilder::buildInstance(const json& entry, Node* parent, Context& ctx, int depth,
                                         const std::string& display) {
  guarded(ctx, display, "", "", [&entry] {
    JsonValues::checkKeys(entry, {"template", "name", "tag", "layer", "active", "transform",
                                  "components", "children", "overrides"});
  });
  std::string templateName;
  guarded(ctx, display, "", "template",
          [&] { templateName = JsonValues::readString(*member(entry, "template")); });
  const std::string name =
      member(entry, "name") ? readName(entry, ctx, display) : Templates::cloneName(templateName);
  const std::string copyDisplay = parent ? parent->object().path() + "/" + name : name;
  std::string via = "in template '" + templateName + "' instantiated by " + ctx.file->path() +
                    ", object '" + copyDisplay + "'";
  // Places are chained from the inside out: this instance comes first, then the `via` of the
  // document that holds it. An error several templates deep thus shows the whole way back to the
  // first copy.
  if (!ctx.via.empty())
    via += ", " + ctx.via;

  // The order matters. The template's content is built first, the instance entry then replaces the
  // tag, layer, active flag and placement it names, and overrides come last so that their paths
  // can reach what the entry has just added. Field jobs are queued in the same order.
  SceneObject& copy = buildTemplateCopy(templateName, parent, &ctx, depth, display, name, via);
  applyObjectKeys(copy, entry, ctx);
  addComponents(copy, entry, ctx);
  addChildren(copy, entry, ctx, depth);
  if (const json* overrides = member(entry, "overrides")) {
    guarded(ctx, copy.path(), "", "overrides", [overrides] {
      if (!overrides->is_array())
        JsonValues::wrongType("array of overrides", *overrides);
    });
    for (size_t i = 0; i < overrides->size(); ++i)
      applyOverride(copy, (*overrides)[i], ctx, templateName, i, depth);
  }
  return copy;
}

SceneObject& SceneBuilder::buildTemplateCopy(const std::string& templateName, Node* parent,
                                             const Context* outer, int depth,
                                             const std::string& display, const std::string& name,
                                             const std::string& via) {
  // The chain follows documents, not the object tree. If template A copies B and B copies A, the
  // second request for A finds the chain A, B and the message shows "A > B > A". Two copies of B
  // side by side in A are no cycle, since each starts from A's own chain.
  std::vector<std::string> chain = outer ? outer->templates : std::vector<std::string>{};
  const bool cyclic = std::find(chain.begin(), chain.end(), templateName) != chain.end();
  chain.push_back(templateName);
  if (cyclic) {
    std::string path;
    for (const std::string& t : chain)
      path += (path.empty() ? "" : " > ") + t;
    // `outer` cannot be null here: a name is only found in a chain that came from it.
    fail(*outer, display, "", "", "template '" + templateName + "' includes itself: " + path);
  }

  std::shared_ptr<const SceneFile> file;
  // There is no Context for the new file yet, so the place of the copy is added to a load failure
  // by hand.
  try {
    file = Templates::file(templateName);
  } catch (const SceneLoadError& e) {
    throw SceneLoadError(std::string(e.what()) + " (" + via + ")");
  }
  if (!file) {
    if (outer)
      fail(*outer, display, "", "", "unknown template '" + templateName + "'");
    throw SceneLoadError("unknown template '" + templateName + "'");
  }

  Context& ctx = newContext();
  ctx.file = std::move(file);
  ctx.via = via;
  ctx.templates = std::move(chain);
  const json& root = ctx.file->root();
  guarded(ctx, "", "", "", [&root] {
    if (!root.is_object())
      JsonValues::wrongType("template: one object entry", root);
  });
  if (member(root, "template"))
    fail(ctx, "", "", "", "a template's root cannot be a copy of another template");
  if (member(root, "name"))
    fail(ctx, "", "", "name", "a template's root takes its name where it is copied");
  // The depth is passed on unchanged, because the copy's root takes the place of the entry that
  // asked for it instead of sitting one level below.
  return buildPlain(root, parent, ctx, depth, &name, display);
}

SceneObject& SceneBuilder::createObject(const std::string& name, Node* parent, const Context& ctx,
                                        const std::string& display) {
  // The count covers the whole builder, template content included, and is tested before the next
  // object is made: with 20000 in made_, one more is refused.
  if (made_.size() >= kMaxObjects)
    fail(ctx, display, "", "",
         "too many objects: more than " + std::to_string(kMaxObjects) + " in one load");
  // A top object has no parent, or one that this builder did not make, such as an object already
  // in play that receives a template copy. Everything else hangs below a top object and is kept
  // inactive by it.
  const bool top = parent == nullptr || !made_.count(&parent->object());
  SceneObject& object = engine_.createObject(name, &scene_);
  made_.insert(&object);
  if (top) {
    // This must come before setParent: under an active parent, an object with its flag still on
    // would become active before its fields are set.
    object.setActive(false);
    held_.push_back({&object, true});
  }
  // The world placement is not kept, because "transform" in scene data is relative to the parent.
  if (parent)
    object.node().setParent(parent, /*keepWorld=*/false);
  return object;
}

void SceneBuilder::setActiveFlag(SceneObject& object, bool active) {
  // For a held object the flag is only recorded, and switching it on now would end the hold too
  // early. The last value recorded counts at commit: the template root's own, then the instance
  // entry's, then an override's.
  for (Held& held : held_)
    if (held.object == &object) {
      held.active = active;
      return;
    }
  object.setActive(active);  // under a held object: no hook runs
}

void SceneBuilder::applyObjectKeys(SceneObject& object, const json& entry, const Context& ctx) {
  const std::string display = object.path();
  if (const json* tag = member(entry, "tag"))
    guarded(ctx, display, "", "tag", [&] { object.setTag(JsonValues::readString(*tag)); });
  if (const json* layer = member(entry, "layer"))
    guarded(ctx, display, "", "layer", [&] {
      const int32_t value = JsonValues::readInt(*layer);
      if (value < 0 || value >= SceneObject::kLayerCount)
        throw FieldError("a layer is a whole number from 0 to 31, got " + std::to_string(value));
      object.setLayer(value);
    });
  if (const json* active = member(entry, "active"))
    guarded(ctx, display, "", "active",
            [&] { setActiveFlag(object, JsonValues::readBool(*active)); });
  if (const json* transform = member(entry, "transform"))
    guarded(ctx, display, "", "transform", [&] { applyTransform(object.node(), *transform); });
}

void SceneBuilder::addComponents(SceneObject& object, const json& entry, Context& ctx) {
  const json* list = member(entry, "components");
  if (!list)
    return;
  guarded(ctx, object.path(), "", "components", [list] {
    if (!list->is_array())
      JsonValues::wrongType("array of components", *list);
  });
  for (size_t i = 0; i < list->size(); ++i)
    addComponent(object, (*list)[i], ctx, i);
}

void SceneBuilder::addComponent(SceneObject& object, const json& entry, Context& ctx,
                                size_t index) {
  const std::string display = object.path();
  const std::string label = at("components", index);
  guarded(ctx, display, "", label, [&entry] {
    if (!entry.is_object())
      JsonValues::wrongType("component {\"type\", \"enabled\", \"fields\"}", entry);
    JsonValues::checkKeys(entry, {"type", "enabled", "fields"});
  });
  const json* type = member(entry, "type");
  if (!type)
    fail(ctx, display, "", label, "missing \"type\"");
  std::string typeName;
  guarded(ctx, display, "", label + ".type", [&] { typeName = JsonValues::readString(*type); });

  const TypeInfo* info = ComponentRegistry::find(typeName);
  if (!info)
    fail(ctx, display, "", "", "unknown component '" + typeName + "'");
  if (!info->canCreate())
    fail(ctx, display, typeName, "", "this component cannot be made from scene data");
  // When an instance entry adds components to a template copy, those the template brought are
  // already on the object and count here as well.
  if (!info->allowsMultiple() && hasInstance(object, *info))
    fail(ctx, display, typeName, "", "at most one of this component per object");

  std::unique_ptr<Component> made = info->create();
  // Set before the component is attached, so that it joins the object with its enabled flag
  // already decided.
  if (const json* enabled = member(entry, "enabled"))
    guarded(ctx, display, typeName, "enabled",
            [&] { made->setEnabled(JsonValues::readBool(*enabled)); });
  Component* component = object.attach(std::move(made));
  built_.push_back({component, info, &ctx});
  if (const json* fields = member(entry, "fields")) {
    guarded(ctx, display, typeName, "fields", [fields] {
      if (!fields->is_object())
        JsonValues::wrongType("object of fields", *fields);
    });
    jobs_.push_back({component, info, fields, &ctx});
  }
}

void SceneBuilder::addChildren(SceneObject& object, const json& entry, Context& ctx, int depth) {
  const json* list = member(entry, "children");
  if (!list)
    return;
  const std::string display = object.path();
  guarded(ctx, display, "", "children", [list] {
    if (!list->is_array())
      JsonValues::wrongType("array of object entries", *list);
  });
  // A child has no path before it is made, so messages name it by its position in the list, as in
  // "Root/children[0]".
  for (size_t i = 0; i < list->size(); ++i)
    buildEntry((*list)[i], &object.node(), ctx, depth + 1, at(display + "/children", i));
}

void SceneBuilder::applyOverride(SceneObject& copy, const json& entry, Context& ctx,
                                 const std::string& templateName, size_t index, int depth) {
  const std::string display = copy.path();
  const std::string label = at("overrides", index);
  guarded(ctx, display, "", label, [&entry] {
    if (!entry.is_object())
      JsonValues::wrongType("override {\"object\", \"component\", \"fields\"}", entry);
    JsonValues::checkKeys(entry, {"object", "component", "index", "fields", "active", "tag",
                                  "transform", "children"});
  });
  // Without "object" the override is aimed at the copy's root. Other paths start below it and
  // leave out its name: "Body/Hand" is the child Hand of the child Body.
  std::string path = ".";
  if (const json* object = member(entry, "object"))
    guarded(ctx, display, "", label + ".object", [&] { path = JsonValues::readString(*object); });
  // The search runs on the tree as it stands now. An override can reach children added by the
  // instance entry or by an earlier override, and such a child can also make a path ambiguous by
  // repeating a name.
  const std::vector<SceneObject*> found = findAll(path, &copy);
  if (found.size() != 1)
    fail(ctx, display, "", label + ".object",
         (found.empty() ? "dangling reference: no object at '"
                        : "ambiguous reference: several objects at '") +
             path + "' in the copy of template '" + templateName + "'");
  SceneObject& target = *found.front();
  applyObjectKeys(target, entry, ctx);
  // Children given here hang inside the copy (a gun in a template's hand), so they count
  // as deep as the object that holds them.
  int targetDepth = depth;
  // With the copy at depth 2 and the target at "Body/Hand", two steps lead back to the copy, so
  // the target counts as 4 and its new children as 5. The walk ends because findAll returned
  // either the copy itself or an object below it.
  for (const Node* n = &target.node(); n != &copy.node(); n = n->parent())
    ++targetDepth;
  addChildren(target, entry, ctx, targetDepth);

  const json* component = member(entry, "component");
  const json* fields = member(entry, "fields");
  // An override may stop here, having changed only the object's own keys or added children.
  // "fields" and "index" are refused, as there is no component to apply them to.
  if (!component) {
    if (fields || member(entry, "index"))
      fail(ctx, display, "", label, "missing \"component\" for the fields");
    return;
  }
  std::string typeName;
  guarded(ctx, display, "", label + ".component",
          [&] { typeName = JsonValues::readString(*component); });
  if (!ComponentRegistry::find(typeName))
    fail(ctx, target.path(), "", "", "unknown component '" + typeName + "'");
  size_t nth = 0;
  if (const json* given = member(entry, "index"))
    guarded(ctx, display, "", label + ".index", [&] { nth = JsonValues::readUInt(*given); });
  Component* overridden = ReferenceCodec::componentOn(target, typeName, nth);
  if (!overridden)
    fail(ctx, target.path(), "", "",
         "dangling reference: no component '" + typeName + "'" +
             (nth ? " #" + std::to_string(nth) : "") + " in the copy of template '" + templateName +
             "'");
  // The component has been looked up by now, so an override that names one must match even when it
  // sets no fields.
  if (!fields)
    return;
  guarded(ctx, target.path(), typeName, "fields", [fields] {
    if (!fields->is_object())
      JsonValues::wrongType("object of fields", *fields);
  });
  // The context is that of the document holding the override, not that of the copy. Paths in these
  // values start from the enclosing scene or template, so they can point to objects outside the
  // copy.
  jobs_.push_back({overridden, ComponentRegistry::find(typeName), fields, &ctx});
}

// ---- passes 2 and 3 --------------------------------------------------------------------------

void SceneBuilder::resolve() {
  // Jobs run in the order they were queued, so an override is read after the template's own value
  // for the same field. Required references wait until all jobs are done, because an override may
  // fill one that the template leaves empty.
  for (const FieldJob& job : jobs_)
    applyFields(job);
  for (const BuiltComponent& built : built_)
    checkRequired(built);
}

void SceneBuilder::applyFields(const FieldJob& job) {
  void* owner = job.type->ownerOf(*job.component);
  Resolver references(*this, *job.ctx);
  const std::string display = job.component->object().path();
  // Only the keys present are read. A field that is not named keeps what it got at creation or
  // from an earlier job.
  for (const auto& item : job.fields->items()) {
    const FieldInfo* field = job.type->field(item.key());
    if (!field)
      fail(*job.ctx, display, job.type->name(), item.key(), "unknown field");
    guarded(*job.ctx, display, job.type->name(), item.key(),
            [&] { field->read(owner, item.value(), references); });
  }
}

void SceneBuilder::checkRequired(const BuiltComponent& built) {
  const void* owner = built.type->ownerOf(*built.component);
  // findMissing yields the place inside the field where a reference is missing, and that text is
  // added to the field's name in the message. The first one found ends the build.
  for (const FieldInfo& field : built.type->fields())
    if (auto missing = field.findMissing(owner, field.required))
      fail(*built.ctx, built.component->object().path(), built.type->name(), field.name + *missing,
           "missing required reference");
}

void SceneBuilder::commit() {
  // Set before any hook can run: if one throws, the destructor no longer discards the objects. A
  // hook may also destroy a held object whose turn is still to come, hence the test in the loop.
  committed_ = true;
  for (const Held& held : held_)
    if (!held.object->destroyed())
      held.object->setActive(held.active);
}

void SceneBuilder::discard() {
  // Going through the held objects is enough, since createObject places each other object under
  // one that this builder made. The newest go first.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    if (!it->object->destroyed())
      engine_.destroy(*it->object);
  held_.clear();
  made_.clear();
}

std::vector<SceneObject*> SceneBuilder::findAll(const std::string& path, SceneObject* root) const {
  if (root && path == ".")
    return {root};
  std::vector<std::string_view> parts = segments(path);
  std::vector<SceneObject*> found;
  if (root) {
    found.push_back(root);
  } else {
    // The start is held_, not the scene's list of roots, so objects the scene already had are not
    // matched. A held object that has a parent is not a root and is left out.
    for (const Held& held : held_)
      if (!held.object->node().parent() && held.object->name() == parts.front())
        found.push_back(held.object);
    parts.erase(parts.begin());
  }
  // All matches are carried from level to level. With two roots named A of which only one has a
  // child B, "A/B" still finds a single object, while "A" alone finds two.
  for (std::string_view part : parts) {
    std::vector<SceneObject*> next;
    for (SceneObject* object : found)
      for (Node* child : object->node().children())
        if (child->object().name() == part && !child->object().destroyed())
          next.push_back(&child->object());
    found.swap(next);
  }
  return found;
}

}  // namespace orbek
