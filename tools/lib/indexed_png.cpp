/*
 * Turns an RGB pixel buffer into the bytes of a palette PNG and can save them to disk. The encoder
 * counts the distinct colours, keeps them unchanged when there are 256 or fewer and otherwise has
 * the median cut choose the palette, then writes one index per pixel and compresses the rows with
 * stb's deflate. Each chunk is framed with its length and checksum, and the order in which the
 * encoder emits them is part of the format. Sorted colours and fixed tie rules keep the output
 * repeatable.
 */
#include "indexed_png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>

// stb_image_write's deflate, compiled in third_party/stb_impl.c; its header does not declare it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace level_tools {
namespace {

// One distinct colour and its pixel count. Bins come from histogram entries, so count is at least
// 1, which keeps the weighted mean in MedianCut from dividing by zero.
struct Bin {
  uint32_t color;  // 0xRRGGBB
  uint32_t count;
};

int Channel(uint32_t color, int c) {
  return static_cast<int>((color >> (16 - 8 * c)) & 0xff);
}

// Median cut: split the box with the widest channel range at its weighted median until there
// are `limit` boxes; each palette entry is its box's weighted mean.
std::vector<uint32_t> MedianCut(std::vector<Bin> bins, size_t limit) {
  // Half-open range into bins. The boxes together cover all bins without overlapping.
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, bins.size()}};
  auto range = [&](const Box& b, int c) {
    int lo = 255, hi = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      lo = std::min(lo, Channel(bins[i].color, c));
      hi = std::max(hi, Channel(bins[i].color, c));
    }
    return hi - lo;
  };
  while (boxes.size() < limit) {
    size_t pick = boxes.size();
    int pickRange = 0, pickChannel = 0;
    for (size_t k = 0; k < boxes.size(); ++k) {
      if (boxes[k].end - boxes[k].begin < 2) continue;
      for (int c = 0; c < 3; ++c) {
        const int r = range(boxes[k], c);
        // The strict comparison against a start of 0 skips boxes with no spread and settles ties
        // in favour of the earlier box and channel. If nothing qualifies, pick stays at
        // boxes.size() and the loop below ends with fewer than limit boxes.
        if (r > pickRange) {
          pick = k;
          pickRange = r;
          pickChannel = c;
        }
      }
    }
    if (pick == boxes.size()) break;
    Box box = boxes[pick];
    // Sorts only this box's slice, so the ranges of the other boxes stay valid. Colours are
    // distinct, so the tie-break on the whole value gives one possible order even though std::sort
    // is not stable.
    std::sort(bins.begin() + static_cast<long>(box.begin), bins.begin() + static_cast<long>(box.end),
              [&](const Bin& a, const Bin& b) {
                const int ca = Channel(a.color, pickChannel), cb = Channel(b.color, pickChannel);
                return ca != cb ? ca < cb : a.color < b.color;
              });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += bins[i].count;
    uint64_t running = 0;
    size_t split = box.begin + 1;
    // Stops one bin short of the end so that both halves hold something. Counts 1, 1, 6 total 8:
    // running reaches only 2, and the split falls before the last bin. Counts 5, 1, 1 split after
    // the first, since 10 >= 7.
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      running += bins[i].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[pick] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::vector<uint32_t> palette;
  for (const Box& b : boxes) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(Channel(bins[i].color, c)) * bins[i].count;
      n += bins[i].count;
    }
    uint32_t color = 0;
    // Adding n / 2 rounds to nearest: three pixels of 10 and one of 20 give (50 + 2) / 4 = 13.
    for (int c = 0; c < 3; ++c) color = (color << 8) | static_cast<uint32_t>((sum[c] + n / 2) / n);
    palette.push_back(color);
  }
  return palette;
}

// Returns the running register without the final inversion; PutChunk applies that with its XOR.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xffffffffu) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc;
}

// PNG integers are big-endian: 258 is written as 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts the data alone, while the checksum covers the type and the data, hence
// the joined body.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, Crc32(body.data(), body.size()) ^ 0xffffffffu);
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  std::map<uint32_t, uint32_t> histogram;
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t color =
        (uint32_t{image.rgb[i * 3]} << 16) | (uint32_t{image.rgb[i * 3 + 1]} << 8) | image.rgb[i * 3 + 2];
    ++histogram[color];
  }
  std::vector<Bin> bins;
  for (const auto& [color, count] : histogram) bins.push_back({color, count});
  const std::vector<uint32_t> palette = bins.size() <= 256 ? [&] {
    std::vector<uint32_t> exact;
    for (const Bin& b : bins) exact.push_back(b.color);
    return exact;
  }() : MedianCut(bins, 256);
  // Each colour to its nearest palette entry, computed once per distinct colour.
  std::map<uint32_t, uint8_t> lookup;
  for (const auto& entry : histogram) {
    const uint32_t color = entry.first;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always replaces
    // the start value. On a tie the lower index stays.
    int best = 0, bestDistance = 1 << 30;
    for (size_t k = 0; k < palette.size(); ++k) {
      int d = 0;
      for (int c = 0; c < 3; ++c) {
        const int diff = Channel(color, c) - Channel(palette[k], c);
        d += diff * diff;
      }
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(k);
      }
    }
    lookup[color] = static_cast<uint8_t>(best);
  }
  // Filter type 0 on every row: indices do not predict well, and flat runs compress anyway.
  std::vector<uint8_t> raw;
  raw.reserve(pixels + static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Each row starts with its filter byte, so a 3 x 2 image makes 2 * (1 + 3) = 8 raw bytes.
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
      const uint32_t color =
          (uint32_t{image.rgb[i * 3]} << 16) | (uint32_t{image.rgb[i * 3 + 1]} << 8) | image.rgb[i * 3 + 2];
      raw.push_back(lookup[color]);
    }
  }
  int compressedSize = 0;
  unsigned char* compressed =
      stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &compressedSize, 9);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(),
                {8, 3, 0, 0, 0});  // 8-bit, indexed colour, deflate, no filter method, no interlace
  PutChunk(out, "IHDR", header);
  std::vector<uint8_t> plte;
  for (uint32_t color : palette) {
    for (int c = 0; c < 3; ++c) plte.push_back(static_cast<uint8_t>(Channel(color, c)));
  }
  PutChunk(out, "PLTE", plte);
  PutChunk(out, "IDAT", std::vector<uint8_t>(compressed, compressed + compressedSize));
  std::free(compressed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WriteIndexedPng(const RgbImage& image, const std::filesystem::path& path, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeIndexedPng(image);
  // Binary mode matters: newline translation would alter the signature and the compressed data.
  std::ofstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace level_tools
