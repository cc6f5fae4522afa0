#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbek {

// A phone viewer (the holder the phone sits in): how far its lenses are from the screen and
// from each other, how they bend the picture and how much of the world each eye sees. The
// split view is drawn for one of these so that, through the lenses, straight lines look
// straight and the two eyes' pictures meet.
//
// The lens bends a point of the screen at radius r from the lens centre (measured as the
// tangent of its angle from the eye, that is its distance on the screen over the
// screen-to-lens distance) out to the radius distort(r) = r (1 + k1 r^2 + k2 r^4).
struct ViewerProfile {
  std::string name;
  float screenToLensMetres = 0.042f;
  float interLensMetres = 0.064f;  // also the eyes' distance in the world (metres)
  float k1 = 0.0f;
  float k2 = 0.0f;
  float fieldOfViewDegrees = 70.0f;  // of each eye, top to bottom

  bool hasLens() const { return k1 != 0.0f || k2 != 0.0f; }
  float distort(float r) const;
  // The radius on the screen that the lens bends out to `r` (the inverse of distort).
  float undistort(float r) const;

  // The viewers the game knows by name; the first one is "none", the flat picture of old.
  static const std::vector<ViewerProfile>& shipped();
  static const ViewerProfile* findShipped(const std::string& name);
  // A viewer from a JSON file: an object with "name" (text) and any of "screenToLens",
  // "interLens" (metres), "k1", "k2" and "fieldOfView" (degrees); missing members keep the
  // flat viewer's values. Nothing, and a reason naming the file, when the file cannot be read
  // or holds something else.
  static std::optional<ViewerProfile> readFile(const std::filesystem::path& path,
                                               std::string& error);
  // The same from JSON text (what the file holds).
  static std::optional<ViewerProfile> fromJson(const std::string& text, std::string& error);
  std::string toJson() const;
};

}  // namespace orbek
