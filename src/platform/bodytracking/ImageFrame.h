#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/bodytracking/BufferPool.h"

namespace orbek::bt {

// What the three image frames (depth, colour, user) share: `Rows` x `Cols` items, row-major,
// row 0 at the top of the image and column 0 at its left as the sensor sees it.
//
// Payload rules as for SkeletonData: the frame a handler receives is valid during the handler
// only; Clone() of the concrete frame gives a copy owned by the caller until Dispose().
// Buffers are recycled through BufferPool.
template <typename Pixel>
class ImageFrame {
 public:
  ImageFrame() = default;
  ImageFrame(ImageFrame&& other) noexcept { *this = std::move(other); }
  ImageFrame& operator=(ImageFrame&& other) noexcept {
    if (this != &other) {
      BufferPool<Pixel>::release(std::move(pixels_));
      pixels_ = std::exchange(other.pixels_, {});
      rows_ = std::exchange(other.rows_, 0);
      cols_ = std::exchange(other.cols_, 0);
      timestamp_ = std::exchange(other.timestamp_, 0);
      disposed_ = std::exchange(other.disposed_, false);
    }
    return *this;
  }
  ImageFrame(const ImageFrame&) = delete;
  ImageFrame& operator=(const ImageFrame&) = delete;
  ~ImageFrame() { BufferPool<Pixel>::release(std::move(pixels_)); }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Size of the pixel data in bytes.
  size_t DataSize() const { return pixels_.size() * sizeof(Pixel); }
  // The item at (row, col); std::out_of_range when it lies outside the frame.
  const Pixel& operator()(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
      throw std::out_of_range("index out of frame");
    return pixels_[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                   static_cast<size_t>(col)];
  }
  // Rows() * Cols() items, row-major.
  const Pixel* Data() const { return pixels_.data(); }
  // When the sensor took the frame: microseconds on the tracker's clock.
  uint64_t Timestamp() const { return timestamp_; }

  void Dispose() {
    BufferPool<Pixel>::release(std::move(pixels_));
    pixels_ = {};
    rows_ = 0;
    cols_ = 0;
    timestamp_ = 0;
    disposed_ = true;
  }
  bool IsDisposed() const { return disposed_; }

  // For back ends: makes the frame `rows` x `cols` (its contents are to be overwritten) and not
  // disposed.
  void assign(int rows, int cols, uint64_t timestamp) {
    if (rows < 0 || cols < 0)
      throw std::invalid_argument("negative frame size");
    const size_t size = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    if (pixels_.capacity() < size) {
      BufferPool<Pixel>::release(std::move(pixels_));
      pixels_ = BufferPool<Pixel>::acquire(size);
    } else {
      pixels_.resize(size);
    }
    rows_ = rows;
    cols_ = cols;
    timestamp_ = timestamp;
    disposed_ = false;
  }
  Pixel* mutableData() { return pixels_.data(); }
  Pixel& at(int row, int col) {
    return const_cast<Pixel&>(static_cast<const ImageFrame&>(*this)(row, col));
  }

  bool samePixels(const ImageFrame& other) const {
    return rows_ == other.rows_ && cols_ == other.cols_ && timestamp_ == other.timestamp_ &&
           pixels_ == other.pixels_;
  }

 protected:
  void copyInto(ImageFrame& copy) const {
    copy.assign(rows_, cols_, timestamp_);
    std::copy(pixels_.begin(), pixels_.end(), copy.pixels_.begin());
    copy.disposed_ = disposed_;
  }

 private:
  std::vector<Pixel> pixels_;
  int rows_ = 0;
  int cols_ = 0;
  uint64_t timestamp_ = 0;
  bool disposed_ = false;
};

}  // namespace orbek::bt
