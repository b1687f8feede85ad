// Block copies and fills on 24-bit bitmaps.
#include "raster/blit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "raster/blend.h"
#include "raster/row_gather.h"

namespace imagesaver::raster {
namespace {

constexpr int32_t kBpp = TBitmap::kBytesPerPixel;

// Copies one span of a row. Short spans (the bars and shreds of the region effects are a few pixels wide)
// are copied as two overlapping fixed-size words, which the compiler inlines, instead of a library call.
inline void CopySpan(uint8_t* to, const uint8_t* from, std::size_t bytes) {
  if (bytes >= 16) {
    std::memcpy(to, from, bytes);
  } else if (bytes >= 8) {
    uint64_t head = 0;
    uint64_t tail = 0;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + bytes - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + bytes - 8, &tail, 8);
  } else if (bytes >= 4) {
    uint32_t head = 0;
    uint32_t tail = 0;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + bytes - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + bytes - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < bytes; ++i) to[i] = from[i];
  }
}

// One axis of a stretching copy: which destination coordinates are drawn and which source coordinate each
// one takes. Destination coordinate d lies at offset i from the low edge of the destination; its source
// offset j (from the low edge of the source) is the one under the centre of d, that is
// j = floor((i + 1/2) * sourceLength / destinationLength), counted from the other end when mirrored.
class TAxisMap {
 public:
  // toA, toB: the destination edges as given; fromA, fromB: the source edges as given; [clipLow, clipHigh):
  // the destination coordinates that may be drawn; [0, sourceLimit): the source coordinates that exist.
  TAxisMap(int32_t toA, int32_t toB, int32_t fromA, int32_t fromB, int32_t clipLow, int32_t clipHigh,
           int32_t sourceLimit)
      : destinationLength_(Distance(toA, toB)),
        sourceLength_(Distance(fromA, fromB)),
        destinationLow_(std::min(toA, toB)),
        sourceLow_(std::min(fromA, fromB)),
        mirrored_((toB < toA) != (fromB < fromA)) {
    if (destinationLength_ == 0 || sourceLength_ == 0) return;
    first_ = std::max<int64_t>(destinationLow_, clipLow);
    last_ = std::min<int64_t>(destinationLow_ + destinationLength_, clipHigh);
    // The mapping is monotonic, so the coordinates whose source exists form one run.
    const auto exists = [&](int64_t d) { return SourceOf(d) >= 0 && SourceOf(d) < sourceLimit; };
    while (first_ < last_ && !exists(first_)) ++first_;
    while (last_ > first_ && !exists(last_ - 1)) --last_;
  }

  bool IsEmpty() const { return last_ <= first_; }
  int32_t First() const { return static_cast<int32_t>(first_); }
  int32_t Count() const { return static_cast<int32_t>(last_ - first_); }
  // True when source = destination + a constant offset (same length, same direction).
  bool IsShift() const { return destinationLength_ == sourceLength_ && !mirrored_; }

  int32_t SourceOf(int64_t d) const {
    const int64_t i = d - destinationLow_;
    const int64_t k = mirrored_ ? destinationLength_ - 1 - i : i;
    return static_cast<int32_t>(sourceLow_ + (2 * k + 1) * sourceLength_ / (2 * destinationLength_));
  }

 private:
  static int64_t Distance(int32_t a, int32_t b) { return a < b ? int64_t{b} - a : int64_t{a} - b; }

  int64_t destinationLength_;
  int64_t sourceLength_;
  int64_t destinationLow_;
  int64_t sourceLow_;
  bool mirrored_;
  int64_t first_ = 0;
  int64_t last_ = 0;
};

// Rows whose columns map one to one: one memcpy per row.
void CopyShiftedRows(TBitmap& target, const TBitmap& source, const TAxisMap& columns, const TAxisMap& rows) {
  const std::size_t bytes = static_cast<std::size_t>(columns.Count()) * kBpp;
  const int32_t x = columns.First();
  const int32_t sourceX = columns.SourceOf(x);
  for (int32_t y = rows.First(); y < rows.First() + rows.Count(); ++y) {
    std::memcpy(target.Row(y) + x * kBpp, source.Row(rows.SourceOf(y)) + sourceX * kBpp, bytes);
  }
}

// The offset of the first byte at which a and b differ, n when none does: whole blocks compared first, each
// block narrowed by smaller ones.
std::size_t FirstDifference(const uint8_t* a, const uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (const std::size_t block : {std::size_t{4096}, std::size_t{256}, std::size_t{16}}) {
    while (i + block <= n && std::memcmp(a + i, b + i, block) == 0) i += block;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// One past the offset of the last byte at which a and b differ (0 when none does).
std::size_t LastDifferenceEnd(const uint8_t* a, const uint8_t* b, std::size_t n) {
  std::size_t end = n;
  for (const std::size_t block : {std::size_t{4096}, std::size_t{256}, std::size_t{16}}) {
    while (end >= block && std::memcmp(a + end - block, b + end - block, block) == 0) end -= block;
  }
  while (end > 0 && a[end - 1] == b[end - 1]) --end;
  return end;
}

// CopyShiftedRows that copies only the differing part of each row and notes the pixels that changed.
TRect CopyShiftedRowsNotingChanges(TBitmap& target, const TBitmap& source, const TAxisMap& columns,
                                   const TAxisMap& rows) {
  const std::size_t bytes = static_cast<std::size_t>(columns.Count()) * kBpp;
  const int32_t x = columns.First();
  const int32_t sourceX = columns.SourceOf(x);
  int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (int32_t y = rows.First(); y < rows.First() + rows.Count(); ++y) {
    uint8_t* to = target.Row(y) + x * kBpp;
    const uint8_t* from = source.Row(rows.SourceOf(y)) + sourceX * kBpp;
    const std::size_t first = FirstDifference(to, from, bytes);
    if (first == bytes) continue;
    const std::size_t end = LastDifferenceEnd(to, from, bytes);
    std::memcpy(to + first, from + first, end - first);
    left = std::min(left, x + static_cast<int32_t>(first / kBpp));
    right = std::max(right, x + static_cast<int32_t>((end + kBpp - 1) / kBpp));
    top = std::min(top, y);
    bottom = y + 1;
  }
  return top == INT32_MAX ? TRect{} : TRect{left, top, right, bottom};
}

// Rows whose columns are stretched or mirrored: each row is gathered through a column table once per source
// row; a destination row that repeats the previous source row is copied from the row drawn before it.
void CopyGatheredRows(TBitmap& target, const TBitmap& source, const TAxisMap& columns, const TAxisMap& rows) {
  const int32_t x = columns.First();
  const int32_t count = columns.Count();
  std::vector<int32_t> offsets(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) offsets[static_cast<std::size_t>(i)] = columns.SourceOf(x + i) * kBpp;
  const TRowGather gather(std::move(offsets));
  const std::size_t bytes = static_cast<std::size_t>(count) * kBpp;
  int32_t previousSourceY = -1;
  for (int32_t y = rows.First(); y < rows.First() + rows.Count(); ++y) {
    const int32_t sourceY = rows.SourceOf(y);
    uint8_t* out = target.Row(y) + x * kBpp;
    if (sourceY == previousSourceY) {
      std::memcpy(out, target.Row(y - 1) + x * kBpp, bytes);
    } else {
      gather.Run(out, source.Row(sourceY));
    }
    previousSourceY = sourceY;
  }
}

// The overlapping unscaled copy: memmove per row, rows walked away from the direction of the move.
void MoveShiftedRows(TBitmap& bitmap, const TAxisMap& columns, const TAxisMap& rows) {
  const std::size_t bytes = static_cast<std::size_t>(columns.Count()) * kBpp;
  const int32_t x = columns.First();
  const int32_t sourceX = columns.SourceOf(x);
  const int32_t first = rows.First();
  const int32_t last = first + rows.Count() - 1;
  const bool downward = rows.SourceOf(first) < first;
  for (int32_t n = 0; n < rows.Count(); ++n) {
    const int32_t y = downward ? last - n : first + n;
    std::memmove(bitmap.Row(y) + x * kBpp, bitmap.Row(rows.SourceOf(y)) + sourceX * kBpp, bytes);
  }
}

// An overlapping copy one whole row at a time, when an order of the rows exists in which no row is read after
// it was written (always so for a pure column stretch, and for row stretches that move every row the same
// way). Each destination row takes one source row: moved when the columns are a pure shift, else first taken
// into a row buffer and gathered from there. Returns false, having changed nothing, when no order fits.
bool MoveRowByRow(TBitmap& bitmap, const TAxisMap& columns, const TAxisMap& rows) {
  const int32_t first = rows.First();
  const int32_t last = first + rows.Count() - 1;
  const auto fits = [&](bool downward) {
    for (int32_t y = first; y <= last; ++y) {
      const int32_t source = rows.SourceOf(y);
      if (downward ? (source > y && source <= last) : (source >= first && source < y)) return false;
    }
    return true;
  };
  const bool topDown = fits(false);
  if (!topDown && !fits(true)) return false;
  const int32_t x = columns.First();
  const int32_t count = columns.Count();
  const std::size_t bytes = static_cast<std::size_t>(count) * kBpp;
  const auto row = [&](int32_t n) { return topDown ? first + n : last - n; };
  if (columns.IsShift()) {
    const int32_t sourceX = columns.SourceOf(x);
    for (int32_t n = 0; n < rows.Count(); ++n) {
      std::memmove(bitmap.Row(row(n)) + x * kBpp, bitmap.Row(rows.SourceOf(row(n))) + sourceX * kBpp, bytes);
    }
    return true;
  }
  // The source columns form one run (the mapping is monotonic); the buffer holds it and the slack a gather
  // may read past its end.
  const int32_t low = std::min(columns.SourceOf(x), columns.SourceOf(x + count - 1));
  const int32_t high = std::max(columns.SourceOf(x), columns.SourceOf(x + count - 1));
  std::vector<int32_t> offsets(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    offsets[static_cast<std::size_t>(i)] = (columns.SourceOf(x + i) - low) * kBpp;
  const TRowGather gather(std::move(offsets));
  const auto runBytes = static_cast<std::size_t>(high - low + 1) * kBpp;
  std::vector<uint8_t> buffer(runBytes + TBitmap::kTailSlack);
  for (int32_t n = 0; n < rows.Count(); ++n) {
    std::memcpy(buffer.data(), bitmap.Row(rows.SourceOf(row(n))) + low * kBpp, runBytes);
    gather.Run(bitmap.Row(row(n)) + x * kBpp, buffer.data());
  }
  return true;
}

TRect Normalized(const TRect& rect) {
  return {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
          std::max(rect.Top, rect.Bottom)};
}

// The stretching copy; with `changed`, one-to-one rows are copied only where they differ and the changed
// pixels are noted.
TRect CopyNotingChanges(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from,
                        const TRect& clip, TRect* changed) {
  if (changed != nullptr) *changed = {};
  const TRect area = clip.Intersected(target.Bounds());
  if (&target == &source) {
    // A copy within one bitmap must read the content as it was before the copy.
    if (area == target.Bounds()) {
      StretchCopyWithin(target, to, from);
    } else {
      const TBitmap unchanged = source;
      StretchCopy(target, to, unchanged, from, clip);
    }
    const TRect covered = Normalized(to).Intersected(area);
    if (changed != nullptr) *changed = covered;
    return covered;
  }
  if (area.IsEmpty() || source.IsEmpty()) return {};
  const TAxisMap columns(to.Left, to.Right, from.Left, from.Right, area.Left, area.Right, source.Width());
  if (columns.IsEmpty()) return {};
  const TAxisMap rows(to.Top, to.Bottom, from.Top, from.Bottom, area.Top, area.Bottom, source.Height());
  if (rows.IsEmpty()) return {};
  const TRect written = TRect::FromSize(columns.First(), rows.First(), columns.Count(), rows.Count());
  if (!columns.IsShift()) {
    CopyGatheredRows(target, source, columns, rows);
    if (changed != nullptr) *changed = written;
  } else if (changed != nullptr) {
    *changed = CopyShiftedRowsNotingChanges(target, source, columns, rows);
  } else {
    CopyShiftedRows(target, source, columns, rows);
  }
  return written;
}

}  // namespace

TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from) {
  return StretchCopy(target, to, source, from, target.Bounds());
}

TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from,
                  const TRect& clip) {
  return CopyNotingChanges(target, to, source, from, clip, nullptr);
}

TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from,
                  const TRect& clip, TRect& changed) {
  return CopyNotingChanges(target, to, source, from, clip, &changed);
}

void DrawBitmap(TBitmap& target, const TPoint& at, const TBitmap& source) {
  DrawBitmap(target, at, source, target.Bounds());
}

void DrawBitmap(TBitmap& target, const TPoint& at, const TBitmap& source, const TRect& clip) {
  StretchCopy(target, TRect::FromSize(at.X, at.Y, source.Width(), source.Height()), source, source.Bounds(),
              clip);
}

namespace {

// One span of a band: its start and length in bytes within a row.
struct TSpan {
  std::size_t offset;
  std::size_t bytes;
  friend bool operator==(const TSpan&, const TSpan&) = default;
};

// Beyond this many spans a row, drawing span by span costs more than a pass over the whole row: each span,
// and each gap between spans drawn over a background, is a copy call of its own.
constexpr std::size_t kManySpans = 16;

// A band of many short spans (a lattice, the ragged end of a shred front) is drawn through a byte mask of
// its spans, one vector select per row, instead of one small copy per span. The last few masks are kept, as
// a lattice's bands repeat a few span lists (bars and the gaps between them, one set of bars and the other).
class TSpanMask {
 public:
  // The mask of the band's spans over a row of `rowBytes` bytes (the same for every call on one object), or
  // null when the band is better drawn span by span: few spans, or too few rows to repay making a mask that
  // is not kept already.
  const uint8_t* For(int32_t top, int32_t bottom, const std::vector<TSpan>& spans, std::size_t rowBytes) {
    if (spans.size() <= kManySpans) return nullptr;
    if (const TKept* kept = Find(spans)) return kept->Mask.data();
    if (bottom - top < 3) return nullptr;
    TKept& kept = kept_[next_];
    next_ = (next_ + 1) % kKept;
    kept.Mask.assign(rowBytes, 0);
    for (const TSpan& s : spans) std::memset(kept.Mask.data() + s.offset, 0xFF, s.bytes);
    kept.Spans = spans;
    return kept.Mask.data();
  }

 private:
  static constexpr std::size_t kKept = 4;
  struct TKept {
    std::vector<TSpan> Spans;
    std::vector<uint8_t> Mask;
  };
  const TKept* Find(const std::vector<TSpan>& spans) const {
    for (const TKept& kept : kept_) {
      if (!kept.Mask.empty() && kept.Spans == spans) return &kept;
    }
    return nullptr;
  }
  TKept kept_[kKept];
  std::size_t next_ = 0;
};

// The region's rectangles come in bands that share their top and bottom. Calls drawBand(top, bottom, spans)
// for every band of the region cut to `area`, top to bottom, with its spans left to right, so a band can be
// drawn row by row, each row span after span: the copy then walks the bitmaps in memory order, where a band
// of many narrow, tall rectangles (a lattice of bars) copied rectangle by rectangle would touch every row
// once per rectangle.
template <typename DrawBand>
void ForEachBand(const TRegion& region, const TRect& area, DrawBand&& drawBand) {
  std::vector<TSpan> spans;
  int32_t top = 0;
  int32_t bottom = 0;
  const auto flush = [&] {
    if (!spans.empty()) drawBand(top, bottom, spans);
    spans.clear();
  };
  region.ForEachRect([&](const TRect& rect) {
    const TRect span = rect.Intersected(area);
    if (span.IsEmpty()) return;
    if (span.Top != top || span.Bottom != bottom) {
      flush();
      top = span.Top;
      bottom = span.Bottom;
    }
    spans.push_back(
        {static_cast<std::size_t>(span.Left) * kBpp, static_cast<std::size_t>(span.Width()) * kBpp});
  });
  flush();
}

}  // namespace

void DrawThroughRegion(TBitmap& target, const TBitmap& source, const TRegion& region, const TRect& clip) {
  const TRect area = clip.Intersected(target.Bounds()).Intersected(source.Bounds());
  if (area.IsEmpty()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(target.Width()) * kBpp;
  TSpanMask mask;
  ForEachBand(region, area, [&](int32_t top, int32_t bottom, const std::vector<TSpan>& spans) {
    if (const uint8_t* whole = mask.For(top, bottom, spans, rowBytes)) {
      // From the first span's start to the last one's end.
      const std::size_t first = spans.front().offset;
      const auto bytes = static_cast<int32_t>(spans.back().offset + spans.back().bytes - first);
      const uint8_t* bits = whole + first;
      for (int32_t y = top; y < bottom; ++y)
        SelectBytes(target.Row(y) + first, source.Row(y) + first, target.Row(y) + first, bits, bytes);
      return;
    }
    for (int32_t y = top; y < bottom; ++y) {
      uint8_t* to = target.Row(y);
      const uint8_t* from = source.Row(y);
      for (const TSpan& s : spans) CopySpan(to + s.offset, from + s.offset, s.bytes);
    }
  });
}

void DrawThroughRegionOver(TBitmap& target, const TBitmap& source, const TBitmap& background,
                           const TRegion& region, const TRect& clip) {
  if (background.Size() != target.Size()) {
    DrawBitmap(target, {0, 0}, background);
    DrawThroughRegion(target, source, region, clip);
    return;
  }
  const TRect area = clip.Intersected(target.Bounds()).Intersected(source.Bounds());
  const std::size_t rowBytes = static_cast<std::size_t>(target.Width()) * kBpp;
  // Rows are written in order: the rows between bands wholly from the background, a band's rows span by
  // span with the gaps between the spans from the background.
  int32_t nextRow = 0;
  const auto backgroundRows = [&](int32_t end) {
    for (; nextRow < end; ++nextRow) CopySpan(target.Row(nextRow), background.Row(nextRow), rowBytes);
  };
  TSpanMask mask;
  if (!area.IsEmpty()) {
    ForEachBand(region, area, [&](int32_t top, int32_t bottom, const std::vector<TSpan>& spans) {
      backgroundRows(top);
      nextRow = bottom;
      if (const uint8_t* bits = mask.For(top, bottom, spans, rowBytes)) {
        for (int32_t y = top; y < bottom; ++y)
          SelectBytes(target.Row(y), source.Row(y), background.Row(y), bits, static_cast<int32_t>(rowBytes));
        return;
      }
      // Past a few spans, the whole row from the background and the spans over it cost less.
      const bool fewSpans = spans.size() <= kManySpans;
      for (int32_t y = top; y < bottom; ++y) {
        uint8_t* to = target.Row(y);
        const uint8_t* from = source.Row(y);
        const uint8_t* behind = background.Row(y);
        if (!fewSpans) {
          CopySpan(to, behind, rowBytes);
          for (const TSpan& s : spans) CopySpan(to + s.offset, from + s.offset, s.bytes);
          continue;
        }
        std::size_t done = 0;
        for (const TSpan& s : spans) {
          CopySpan(to + done, behind + done, s.offset - done);
          CopySpan(to + s.offset, from + s.offset, s.bytes);
          done = s.offset + s.bytes;
        }
        CopySpan(to + done, behind + done, rowBytes - done);
      }
    });
  }
  backgroundRows(target.Height());
}

void StretchCopyWithin(TBitmap& bitmap, const TRect& to, const TRect& from) {
  if (bitmap.IsEmpty()) return;
  const TAxisMap columns(to.Left, to.Right, from.Left, from.Right, 0, bitmap.Width(), bitmap.Width());
  const TAxisMap rows(to.Top, to.Bottom, from.Top, from.Bottom, 0, bitmap.Height(), bitmap.Height());
  if (columns.IsEmpty() || rows.IsEmpty()) return;
  if (columns.IsShift() && rows.IsShift()) {
    MoveShiftedRows(bitmap, columns, rows);
    return;
  }
  if (MoveRowByRow(bitmap, columns, rows)) return;
  // A scaled or mirrored copy reads pixels in an order that overlapping areas would spoil: take the source
  // area out first.
  const TRect kept = Normalized(from).Intersected(bitmap.Bounds());
  if (kept.IsEmpty()) return;
  TBitmap part(kept.Width(), kept.Height());
  StretchCopy(part, part.Bounds(), bitmap, kept);
  StretchCopy(bitmap, to, part, from.Translated(-kept.Left, -kept.Top));
}

void FillRect(TBitmap& target, const TRect& rect, TColor colour) {
  FillRect(target, rect, colour, target.Bounds());
}

void FillRect(TBitmap& target, const TRect& rect, TColor colour, const TRect& clip) {
  const TRect area = rect.Intersected(clip).Intersected(target.Bounds());
  if (area.IsEmpty()) return;
  uint8_t* first = target.Row(area.Top) + area.Left * kBpp;
  for (int32_t i = 0; i < area.Width(); ++i) {
    first[i * kBpp] = BlueOf(colour);
    first[i * kBpp + 1] = GreenOf(colour);
    first[i * kBpp + 2] = RedOf(colour);
  }
  const std::size_t bytes = static_cast<std::size_t>(area.Width()) * kBpp;
  for (int32_t y = area.Top + 1; y < area.Bottom; ++y)
    std::memcpy(target.Row(y) + area.Left * kBpp, first, bytes);
}

}  // namespace imagesaver::raster
