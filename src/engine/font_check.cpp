/*
 * Follows, with bounds checks, the path stb_truetype takes through a font's bytes, and refuses the
 * font when a read would leave the data. Run goes in a fixed order: table directory, required
 * tables, character map, then the glyph number, metrics and outline of each character. The order
 * matters, because later steps read through offsets and counts that earlier ones have proven. The
 * answer holds only for the characters passed in.
 */
#include "engine/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>

namespace eng {
namespace {

// The walk mirrors stbtt_InitFont, stbtt_FindGlyphIndex, stbtt_GetGlyphHMetrics and
// stbtt__GetGlyphShapeTT.
class FontCheck {
 public:
  // The bytes are held by reference, so they must outlive the check and stay unchanged during it.
  FontCheck(const std::vector<unsigned char>& data, int fontOffset) : data_(data), start_(fontOffset) {}

  bool Run(const std::vector<uint32_t>& codepoints) {
    if (start_ < 0 || !DirectoryInBounds()) return false;
    const Table head = Find("head"), maxp = Find("maxp"), hhea = Find("hhea");
    hmtx_ = Find("hmtx");
    loca_ = Find("loca");
    glyf_ = Find("glyf");
    cmap_ = Find("cmap");
    // Every table a TrueType-outline font needs (stb reads a missing one as offset 0).
    for (const Table* t :
         std::initializer_list<const Table*>{&head, &maxp, &hhea, &hmtx_, &loca_, &glyf_, &cmap_}) {
      if (t->offset == 0) return false;
    }
    // These lengths cover the fixed fields read below: the two bytes at 34 in hhea, for example,
    // need 36.
    if (head.length < 54 || maxp.length < 6 || hhea.length < 36 || cmap_.length < 4) return false;
    locaFormat_ = static_cast<int16_t>(U16(head.offset + 50));
    if (locaFormat_ != 0 && locaFormat_ != 1) return false;
    numGlyphs_ = U16(maxp.offset + 4);
    // A glyph ends where the next begins, so loca has one entry more than there are glyphs: 100
    // glyphs need 202 bytes in the short format and 404 in the long one.
    if (loca_.length < (uint64_t{numGlyphs_} + 1) * (locaFormat_ == 0 ? 2u : 4u)) return false;
    longMetrics_ = U16(hhea.offset + 34);
    // Glyphs beyond the long entries take their advance from the last of them, so there must be at
    // least one.
    if (longMetrics_ == 0) return false;
    // The pixel scale divides by the font's height.
    if (static_cast<int16_t>(U16(hhea.offset + 4)) - static_cast<int16_t>(U16(hhea.offset + 6)) <= 0)
      return false;
    if (!SelectCmap()) return false;
    for (uint32_t cp : codepoints) {
      int64_t glyph = 0;
      // A character the font lacks comes back as glyph 0, which is then checked like any other.
      // The lookup does not limit the number itself, so it is compared with numGlyphs_ before it
      // indexes a table.
      if (!FindGlyph(cp, glyph) || glyph < 0 || glyph >= numGlyphs_) return false;
      if (!MetricsInBounds(static_cast<uint32_t>(glyph))) return false;
      if (!GlyphInBounds(static_cast<uint32_t>(glyph))) return false;
    }
    return true;
  }

 private:
  struct Table {
    uint64_t offset = 0;
    uint64_t length = 0;
  };
  static constexpr int kMaxComponentDepth = 8;

  // Testing at first keeps the subtraction from wrapping, and no sum is formed that could
  // overflow. With 100 bytes of data, 4 bytes at 98 fail because only 2 remain.
  bool Has(uint64_t at, uint64_t bytes) const { return at <= data_.size() && bytes <= data_.size() - at; }
  // Callers check Has() first.
  uint32_t U8(uint64_t at) const { return data_[at]; }
  // Numbers in the file are big-endian: 0x01 0x02 reads as 258.
  uint32_t U16(uint64_t at) const { return (uint32_t{data_[at]} << 8) | data_[at + 1]; }
  uint32_t U32(uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }

  // The header takes 12 bytes and each table record 16, so ten tables at start 0 need 172 bytes.
  // Each record's range is checked here, so a table that Find returns lies inside the file.
  bool DirectoryInBounds() const {
    const uint64_t start = static_cast<uint64_t>(start_);
    if (!Has(start, 12)) return false;
    const uint64_t tables = U16(start + 4);
    if (tables == 0 || !Has(start + 12, 16 * tables)) return false;
    for (uint64_t i = 0; i < tables; ++i) {
      const uint64_t record = start + 12 + 16 * i;
      // Table offsets count from the start of the file, not from start_, which matters in a
      // collection.
      if (!Has(U32(record + 8), U32(record + 12))) return false;
    }
    return true;
  }

  // The first table of that tag, as stbtt__find_table picks it.
  Table Find(const char* tag) const {
    const uint64_t start = static_cast<uint64_t>(start_);
    const uint64_t tables = U16(start + 4);
    for (uint64_t i = 0; i < tables; ++i) {
      const uint64_t record = start + 12 + 16 * i;
      if (std::equal(tag, tag + 4, data_.begin() + static_cast<std::ptrdiff_t>(record))) {
        return {U32(record + 8), U32(record + 12)};
      }
    }
    // An absent table has offset 0, which Run treats as missing.
    return {};
  }

  // The last Unicode encoding record wins, as in stbtt_InitFont; offsets wrap at 32 bits there.
  bool SelectCmap() {
    const uint64_t records = U16(cmap_.offset + 2);
    if (!Has(cmap_.offset + 4, 8 * records)) return false;
    indexMap_ = 0;
    for (uint64_t i = 0; i < records; ++i) {
      const uint64_t record = cmap_.offset + 4 + 8 * i;
      const uint32_t platform = U16(record), encoding = U16(record + 2);
      // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the 16-bit
      // characters and 10 the full range.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        indexMap_ = static_cast<uint32_t>(cmap_.offset + U32(record + 4));
      }
    }
    // Zero means that no record matched. The two bytes are the format number, which FindGlyph
    // reads without a check of its own.
    return indexMap_ != 0 && Has(indexMap_, 2);
  }

  // False means that the lookup would read outside the data or that the format is not handled;
  // true with glyph 0 means that the character is not mapped. The result has 64 bits so that a
  // group's first glyph plus an offset cannot wrap before Run compares it.
  bool FindGlyph(uint32_t cp, int64_t& glyph) const {
    const uint64_t map = indexMap_;
    const uint32_t format = U16(map);
    glyph = 0;
    if (format == 0) {
      if (!Has(map, 6)) return false;
      const int64_t bytes = U16(map + 2);
      // The stored length includes the 6-byte header: 262 covers characters 0 to 255. The
      // comparison is signed, so a length under 6 maps nothing.
      if (static_cast<int64_t>(cp) < bytes - 6) {
        if (!Has(map + 6 + cp, 1)) return false;
        glyph = U8(map + 6 + cp);
      }
      return true;
    }
    if (format == 6) {
      if (!Has(map, 10)) return false;
      const uint32_t first = U16(map + 6), count = U16(map + 8);
      // With first 32 and count 95, character 65 is entry 33, at map + 76.
      if (cp >= first && cp < first + count) {
        if (!Has(map + 10 + 2 * uint64_t{cp - first}, 2)) return false;
        glyph = U16(map + 10 + 2 * uint64_t{cp - first});
      }
      return true;
    }
    if (format == 4) {
      if (!Has(map, 14)) return false;
      // Format 4 keeps parallel arrays with one entry a segment, sorted by last character. The
      // search below steps by values stored in the file, not derived from segcount, so each probe
      // needs its own bounds check.
      const uint32_t segcount = U16(map + 6) >> 1;
      uint32_t searchRange = U16(map + 8) >> 1;
      uint32_t entrySelector = U16(map + 10);
      const uint32_t rangeShift = U16(map + 12) >> 1;
      const uint32_t endCount = static_cast<uint32_t>(map + 14);
      uint32_t search = endCount;
      if (!Has(search + uint64_t{rangeShift} * 2, 2)) return false;
      if (cp >= U16(search + uint64_t{rangeShift} * 2)) search += rangeShift * 2;
      search -= 2;
      // Finds the first segment whose last character is not below cp. With ends 126, 255 and
      // 65535, the halved searchRange is 2, entrySelector 1 and rangeShift 1. For 200 the first
      // test fails against 255, the one probe passes 126, and the search ends on segment 1.
      while (entrySelector) {
        searchRange >>= 1;
        if (!Has(uint64_t{search} + searchRange * 2, 2)) return false;
        if (cp > U16(uint64_t{search} + searchRange * 2)) search += searchRange * 2;
        --entrySelector;
      }
      search += 2;
      const uint64_t item = static_cast<uint16_t>((search - endCount) >> 1);
      // The arrays follow the 14-byte header as ends, two bytes of padding, starts, deltas and
      // range offsets, which is where the multiples of segcount and the + 2 come from.
      const uint64_t startAt = map + 14 + segcount * 2 + 2 + 2 * item;
      const uint64_t lastAt = endCount + 2 * item;
      const uint64_t deltaAt = map + 14 + segcount * 4 + 2 + 2 * item;
      const uint64_t rangeAt = map + 14 + segcount * 6 + 2 + 2 * item;
      if (!Has(startAt, 2) || !Has(lastAt, 2) || !Has(rangeAt, 2)) return false;
      const uint32_t start = U16(startAt), last = U16(lastAt), offset = U16(rangeAt);
      // A gap between segments is not an error: the character is unmapped. One above 0xFFFF ends
      // here too, since it exceeds any 16-bit last.
      if (cp < start || cp > last) return true;
      if (offset == 0) {
        if (!Has(deltaAt, 2)) return false;
        // The sum wraps at 16 bits, which lets a delta act as negative: 65 + 65507 gives glyph 36.
        glyph = static_cast<uint16_t>(cp + U16(deltaAt));
        return true;
      }
      // A range offset counts from its own position in the file, not from the start of the map.
      const uint64_t at = offset + uint64_t{cp - start} * 2 + rangeAt;
      if (!Has(at, 2)) return false;
      glyph = U16(at);
      return true;
    }
    if (format == 12 || format == 13) {
      if (!Has(map, 16)) return false;
      const uint64_t groups = U32(map + 12);
      // stb holds the group count in a signed 32-bit integer, so larger counts are refused.
      if (groups > INT32_MAX || !Has(map + 16, 12 * groups)) return false;
      uint64_t low = 0, high = groups;
      while (low < high) {
        const uint64_t mid = low + ((high - low) >> 1);
        const uint32_t first = U32(map + 16 + mid * 12), last = U32(map + 16 + mid * 12 + 4);
        if (cp < first) {
          high = mid;
        } else if (cp > last) {
          low = mid + 1;
        } else {
          const uint32_t startGlyph = U32(map + 16 + mid * 12 + 8);
          // Format 12 numbers its glyphs consecutively: a group from 0x4E00 with start glyph 1000
          // gives 1005 for 0x4E05. Format 13 gives the whole group one glyph.
          glyph = format == 12 ? int64_t{startGlyph} + cp - first : int64_t{startGlyph};
          return true;
        }
      }
      return true;
    }
    return false;  // stb asserts on the others
  }

  bool MetricsInBounds(uint32_t glyph) const {
    // Long entries hold advance and bearing in 4 bytes; the glyphs after them have a 2-byte
    // bearing only. With 3 long entries, glyph 5 is read at 12 + 2 * 2 = 16.
    const uint64_t at = glyph < longMetrics_
                            ? hmtx_.offset + 4 * uint64_t{glyph}
                            : hmtx_.offset + 4 * uint64_t{longMetrics_} + 2 * uint64_t{glyph - longMetrics_};
    const uint64_t end = hmtx_.offset + hmtx_.length;
    // The second test keeps the last long entry inside the table, since later glyphs read their
    // advance from it.
    return at + (glyph < longMetrics_ ? 4 : 2) <= end && hmtx_.offset + 4 * uint64_t{longMetrics_} <= end;
  }

  // What the walk learnt about one glyph: its outline lies inside its glyf range, how deep its
  // components nest, the largest coordinate magnitude it produces (a composite checks that its
  // transforms stay in stb's 16-bit coordinates) and how many vertices stb builds for it.
  struct Outline {
    // Must start false: an entry still being walked is told from a finished one by this value.
    bool ok = false;
    int depth = 0;
    uint32_t extent = 0;
    uint64_t vertices = 0;
  };
  static constexpr uint64_t kMaxVertices = 1u << 20;

  // Memoised, so components shared by many glyphs are walked once; a glyph met again while it
  // is being walked is a cycle.
  Outline GlyphOutline(uint32_t glyph) const {
    if (glyph >= numGlyphs_) return {true, 0, 0, 0};  // stb draws nothing for it
    // The entry goes in before the walk. If A uses B and B uses A, the inner request for A finds
    // ok false, and the refusal passes back up through both.
    auto [it, inserted] = outlines_.try_emplace(glyph);
    if (!inserted) return it->second;  // done, or in progress (ok == false)
    Outline result = WalkGlyph(glyph);
    // A simple glyph has depth 0 and a composite one more than its deepest part, so a glyph at
    // depth 9 is refused, along with whatever uses it.
    if (result.depth > kMaxComponentDepth || result.vertices > kMaxVertices) result.ok = false;
    outlines_[glyph] = result;
    return result;
  }

  bool GlyphInBounds(uint32_t glyph) const { return GlyphOutline(glyph).ok; }

  Outline WalkGlyph(uint32_t glyph) const {
    Outline out;
    const uint64_t entry = loca_.offset + glyph * (locaFormat_ == 0 ? 2u : 4u);
    // The short format stores half the offset: entries 50 and 80 mean bytes 100 to 160 of glyf.
    const uint64_t g1 = locaFormat_ == 0 ? 2 * uint64_t{U16(entry)} : U32(entry);
    const uint64_t g2 = locaFormat_ == 0 ? 2 * uint64_t{U16(entry + 2)} : U32(entry + 4);
    // An empty range is a glyph without an outline, such as a space.
    if (g1 == g2) {
      out.ok = true;
      return out;
    }
    // stb keeps these positions in an int, hence the upper limit.
    if (g1 > g2 || g2 > glyf_.length || glyf_.offset + g2 > INT32_MAX) return out;
    const uint64_t at = glyf_.offset + g1;
    const uint64_t length = g2 - g1;
    // Ten bytes hold the contour count and the four values of the bounding box.
    if (length < 10) return out;
    // The bounding box sizes the glyph's rectangle in the atlas; inverted, it is negative.
    const auto s16 = [&](uint64_t p) { return static_cast<int16_t>(U16(at + p)); };
    if (s16(2) > s16(6) || s16(4) > s16(8)) return out;
    const int contours = s16(0);
    if (contours > 0) {
      out.ok = SimpleGlyphInBounds(at, length, static_cast<uint32_t>(contours), out);
    } else if (contours < 0) {
      out.ok = CompositeInBounds(at, length, out);
    } else {
      out.ok = true;
    }
    return out;
  }

  // Checks the parts in file order: contour ends, instructions, flags, x deltas, y deltas. pos
  // counts from the glyph's start and is compared with length before each read, so a glyph may not
  // run into its neighbour.
  bool SimpleGlyphInBounds(uint64_t at, uint64_t length, uint32_t contours, Outline& out) const {
    const uint64_t endPts = at + 10;
    uint64_t pos = 10 + 2 * uint64_t{contours};
    if (pos + 2 > length) return false;
    pos += 2 + U16(at + pos);  // the instructions
    // The last contour's end is the highest point index, so the point count is one more, at most
    // 65536.
    const uint32_t n = 1 + U16(endPts + 2 * uint64_t{contours} - 2);
    std::vector<uint8_t> flags(n);
    uint32_t repeat = 0;
    uint8_t flag = 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (repeat == 0) {
        if (pos + 1 > length) return false;
        flag = static_cast<uint8_t>(U8(at + pos++));
        // Bit 8 says that a repeat count follows: a flag with count 3 serves four points.
        if (flag & 8) {
          if (pos + 1 > length) return false;
          repeat = U8(at + pos++);
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    for (const uint8_t shortBit : {uint8_t{2}, uint8_t{4}}) {  // x, then y
      // The matching bit lies three places higher, 2 with 16 for x and 4 with 32 for y. In a
      // one-byte delta it gives the sign; otherwise it says that the coordinate is unchanged and
      // takes no bytes.
      const uint8_t sameBit = static_cast<uint8_t>(shortBit << 3);
      int32_t value = 0;
      for (uint32_t i = 0; i < n; ++i) {
        if (flags[i] & shortBit) {
          if (pos + 1 > length) return false;
          const int32_t d = static_cast<int32_t>(U8(at + pos++));
          value += (flags[i] & sameBit) ? d : -d;
        } else if (!(flags[i] & sameBit)) {
          if (pos + 2 > length) return false;
          value += static_cast<int16_t>(U16(at + pos));
          pos += 2;
        }
        // stb keeps coordinates in 16 bits, so the extent is taken from the wrapped value.
        const int32_t stored = static_cast<int16_t>(value);
        out.extent = std::max(out.extent, static_cast<uint32_t>(stored < 0 ? -stored : stored));
      }
    }
    // The contour walk: a contour may not start on an off-curve last point (stb reads the point
    // after it), every endpoint read lies in the array, and the vertices fit the buffer stb sizes.
    const uint64_t capacity = uint64_t{n} + 2 * uint64_t{contours};
    uint64_t vertices = 0;
    uint32_t nextMove = 0, j = 0;
    bool wasOff = false, startOff = false;
    const auto closeShape = [&] { vertices += startOff && wasOff ? 2 : 1; };
    for (uint32_t i = 0; i < n; ++i) {
      if (nextMove == i) {
        if (i != 0) closeShape();
        startOff = !(flags[i] & 1);
        if (startOff) {
          if (i + 1 >= n) return false;
          // An on-curve second point becomes the contour's start and is used up here, so it is not
          // counted again.
          if (flags[i + 1] & 1) ++i;
        }
        ++vertices;
        wasOff = false;
        // Stops endPts from being read past its last entry when points remain after the final
        // contour end.
        if (j >= contours) return false;
        nextMove = 1 + U16(endPts + 2 * uint64_t{j});
        ++j;
      } else if (!(flags[i] & 1)) {
        // Two off-curve points in a row imply an on-curve point midway, which ends one curve and
        // adds a vertex.
        if (wasOff) ++vertices;
        wasOff = true;
      } else {
        ++vertices;
        wasOff = false;
      }
      if (vertices > capacity) return false;
    }
    // The loop closes a contour only when the next begins, so the last is closed here.
    closeShape();
    out.vertices = vertices;
    return vertices <= capacity;
  }

  // Each turn reads one component: flags and glyph number, then offsets, then an optional scale. A
  // turn uses at least 6 bytes, so the length ends the loop even if the flags keep asking for
  // more.
  bool CompositeInBounds(uint64_t at, uint64_t length, Outline& out) const {
    uint64_t pos = 10;
    for (bool more = true; more;) {
      if (pos + 4 > length) return false;
      const uint32_t flags = U16(at + pos);
      const uint32_t component = U16(at + pos + 2);
      pos += 4;
      if (!(flags & 2)) return false;  // point matching: stb asserts
      float mtx[6] = {1, 0, 0, 1, 0, 0};
      const auto s16 = [&](uint64_t p) { return static_cast<float>(static_cast<int16_t>(U16(at + p))); };
      const uint64_t argBytes = (flags & 1) ? 4 : 2;
      // The scale is one value for both axes, one for each axis, or a full two by two matrix,
      // tested in the order stb uses.
      const uint64_t scaleBytes = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (pos + argBytes + scaleBytes > length) return false;
      if (flags & 1) {
        mtx[4] = s16(pos);
        mtx[5] = s16(pos + 2);
      } else {
        mtx[4] = static_cast<int8_t>(U8(at + pos));
        mtx[5] = static_cast<int8_t>(U8(at + pos + 1));
      }
      pos += argBytes;
      if (flags & 8) {
        // Scales are fixed-point with 14 fraction bits: 8192 / 16384 is 0.5.
        mtx[0] = mtx[3] = s16(pos) / 16384.0f;
      } else if (flags & 64) {
        mtx[0] = s16(pos) / 16384.0f;
        mtx[3] = s16(pos + 2) / 16384.0f;
      } else if (flags & 128) {
        for (int k = 0; k < 4; ++k) mtx[k] = s16(pos + 2 * static_cast<uint64_t>(k)) / 16384.0f;
      }
      pos += scaleBytes;
      const Outline part = GlyphOutline(component);
      if (!part.ok) return false;
      out.depth = std::max(out.depth, part.depth + 1);
      // A component used twice counts twice, so nesting can double the total at each level; the
      // limit stops that growth.
      out.vertices += part.vertices;
      if (out.vertices > kMaxVertices) return false;
      // stb stores the transformed coordinates as 16-bit integers.
      const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
      const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
      const float e = static_cast<float>(part.extent);
      // An upper bound from the part's largest coordinate. With scale 0.5, extent 1000 and offset
      // 200, m is 0.5 and x is 0.5 * (0.5 * 1000 + 200) = 350. The result becomes this glyph's
      // extent for composites that use it in turn.
      const float x = m * ((std::fabs(mtx[0]) + std::fabs(mtx[2])) * e + std::fabs(mtx[4]));
      const float y = n * ((std::fabs(mtx[1]) + std::fabs(mtx[3])) * e + std::fabs(mtx[5]));
      if (!(x < 32767.0f && y < 32767.0f)) return false;
      out.extent = std::max(out.extent, static_cast<uint32_t>(std::ceil(std::max(x, y))));
      more = (flags & 32) != 0;
    }
    return true;
  }

  const std::vector<unsigned char>& data_;
  int start_;
  Table hmtx_, loca_, glyf_, cmap_;
  int locaFormat_ = 0;
  uint32_t numGlyphs_ = 0;
  uint32_t longMetrics_ = 0;
  uint32_t indexMap_ = 0;
  // Mutable because the const walk fills it in; it lasts for one FontCheck, so no result carries
  // over to another font.
  mutable std::map<uint32_t, Outline> outlines_;
};

}  // namespace

bool FontIsSafeToBake(const std::vector<unsigned char>& data, int fontOffset,
                      const std::vector<uint32_t>& codepoints) {
  return FontCheck(data, fontOffset).Run(codepoints);
}

}  // namespace eng
