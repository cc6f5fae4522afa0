#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/bodytracking/FieldOfView.h"
#include "platform/bodytracking/Vector3.h"

namespace orbek::bt {

// Where the simulated sensor stands in the room and how it sees.
//
// The room frame: origin on the floor straight below the sensor, +y up, +z horizontal along
// the sensor's view into the room, +x to the sensor's right; metres. The sensor sits at
// (0, height, 0) pitched down by `pitch` degrees (a positive pitch about +x looks down).
// The sensor frame is the room frame turned by that pitch and moved to the sensor: positions
// of the tracking runtime are sensor-frame millimetres.
//
// The camera is a pinhole with square pixels: `cols` x `rows` pixels, `horizontalFov`
// degrees across; row 0 at the top, column 0 at the left.
class SensorGeometry {
 public:
  SensorGeometry(float height, float pitch, int cols, int rows, float horizontalFov);

  float height() const { return height_; }
  float pitch() const { return pitch_; }
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  float horizontalFov() const { return horizontalFov_; }
  // Pixels per unit of x / z.
  float focalLength() const { return focal_; }
  FieldOfView fieldOfView() const;

  glm::vec3 sensorPosition() const { return {0.0f, height_, 0.0f}; }
  // The sensor's rotation in the room (a pitch about +x).
  const glm::quat& sensorRotation() const { return rotation_; }

  glm::vec3 roomToSensor(const glm::vec3& roomPoint) const;
  glm::vec3 sensorToRoom(const glm::vec3& sensorPoint) const;
  glm::quat roomToSensor(const glm::quat& roomRotation) const;
  // A room point in the runtime's terms: sensor frame, millimetres.
  Vector3 toRuntime(const glm::vec3& roomPoint) const;

  // (column, row) of a sensor-frame point, continuous (a pixel's centre is at +0.5). Only
  // meaningful for z > 0.
  glm::vec2 project(const glm::vec3& sensorPoint) const;
  bool inView(const glm::vec3& sensorPoint) const;
  // The ray through the centre of a pixel, in the sensor frame, scaled so that z = 1.
  glm::vec3 pixelRay(int row, int col) const;

  // The floor plane in the runtime's terms: the floor point below the view's centre line (or
  // below the sensor when it looks up or level) and the upward unit normal.
  Vector3 floorPoint() const;
  Vector3 floorNormal() const;

 private:
  float height_;
  float pitch_;
  int cols_;
  int rows_;
  float horizontalFov_;
  float focal_;
  glm::quat rotation_;
};

}  // namespace orbek::bt
