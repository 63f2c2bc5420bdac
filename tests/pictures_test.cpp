// Checks the nineteen stored pictures in assets/: their JPEG layout byte by
// byte, and what the drawings show, measured from the decoded pixels.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDrawingWidth = 633;
constexpr int kDrawingHeight = 536;

std::string picture_path(int element) {
  char name[32];
  std::snprintf(name, sizeof name, "/image1_%02d.jpg", element);
  return std::string(TARNWICK_ASSETS_DIR) + name;
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// JPEG structure, read straight from the bytes.

struct Segment {
  std::uint8_t marker = 0;
  Bytes body;  // without the length field
};

struct JpegFile {
  std::vector<Segment> segments;  // in file order, SOI and EOI included
  bool marker_inside_scan = false;  // anything but FF00 stuffing in the data
  std::size_t bytes_after_eoi = 0;
  bool well_formed = false;
};

JpegFile parse_jpeg(const Bytes& b) {
  JpegFile f;
  std::size_t i = 0;
  while (i + 1 < b.size()) {
    if (b[i] != 0xFF) return f;
    const std::uint8_t marker = b[i + 1];
    i += 2;
    if (marker == 0xD8 || marker == 0xD9) {
      f.segments.push_back({marker, {}});
      if (marker == 0xD9) {
        f.bytes_after_eoi = b.size() - i;
        f.well_formed = true;
        return f;
      }
      continue;
    }
    if (i + 2 > b.size()) return f;
    const std::size_t length = (b[i] << 8) | b[i + 1];
    if (length < 2 || i + length > b.size()) return f;
    f.segments.push_back({marker, Bytes(b.begin() + i + 2, b.begin() + i + length)});
    i += length;
    if (marker == 0xDA) {  // entropy-coded data runs up to the next marker
      while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00)) {
        i += (b[i] == 0xFF) ? 2 : 1;
      }
      if (i + 1 < b.size() && b[i + 1] != 0xD9) f.marker_inside_scan = true;
    }
  }
  return f;
}

std::vector<const Segment*> segments_with(const JpegFile& f, std::uint8_t marker) {
  std::vector<const Segment*> out;
  for (const auto& s : f.segments)
    if (s.marker == marker) out.push_back(&s);
  return out;
}

// The example tables of the JPEG standard, Annex K.1, in natural order.
constexpr std::array<int, 64> kLuminanceQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominanceQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th entry stored in a DQT segment.
constexpr std::array<int, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The Independent JPEG Group's quality scaling of an example table.
Bytes scaled_table_in_file_order(const std::array<int, 64>& natural, int quality) {
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  Bytes out;
  for (int k = 0; k < 64; ++k)
    out.push_back(static_cast<std::uint8_t>(
        std::clamp((natural[kZigzag[k]] * scale + 50) / 100, 1, 255)));
  return out;
}

// Huffman tables of Annex K.3: code counts per length and symbols. The AC
// tables list a few dozen symbols by hand; the rest of the 162 follow in
// numeric order.
Bytes ac_symbols(Bytes listed) {
  std::vector<std::uint8_t> all = {0x00, 0xF0};
  for (int run = 0; run < 16; ++run)
    for (int size = 1; size <= 10; ++size) all.push_back(static_cast<std::uint8_t>(run << 4 | size));
  std::sort(all.begin(), all.end());
  for (std::uint8_t s : all)
    if (std::find(listed.begin(), listed.end(), s) == listed.end()) listed.push_back(s);
  return listed;
}

Bytes huffman_segment(std::uint8_t class_and_id, const Bytes& counts, const Bytes& symbols) {
  Bytes body{class_and_id};
  body.insert(body.end(), counts.begin(), counts.end());
  body.insert(body.end(), symbols.begin(), symbols.end());
  return body;
}

std::vector<Bytes> standard_huffman_segments() {
  const Bytes dc_symbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  return {
      huffman_segment(0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, dc_symbols),
      huffman_segment(0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D},
                      ac_symbols({0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31,
                                  0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32,
                                  0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52,
                                  0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82})),
      huffman_segment(0x01, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, dc_symbols),
      huffman_segment(0x11, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
                      ac_symbols({0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06,
                                  0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81,
                                  0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33,
                                  0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34,
                                  0xE1, 0x25, 0xF1})),
  };
}

struct PictureSpec {
  int element;
  int width;
  int height;
  int quality;  // of the quantisation tables
  int dpi;
};

void PrintTo(const PictureSpec& p, std::ostream* os) { *os << "Image1(" << p.element << ")"; }

std::vector<PictureSpec> all_pictures() {
  std::vector<PictureSpec> v{{0, 800, 600, 100, 100}};
  for (int e = 1; e <= 18; ++e) v.push_back({e, kDrawingWidth, kDrawingHeight, 75, 96});
  return v;
}

class PictureFile : public ::testing::TestWithParam<PictureSpec> {
 protected:
  void SetUp() override {
    bytes_ = read_file(picture_path(GetParam().element));
    ASSERT_FALSE(bytes_.empty()) << picture_path(GetParam().element);
    jpeg_ = parse_jpeg(bytes_);
    ASSERT_TRUE(jpeg_.well_formed);
  }
  Bytes bytes_;
  JpegFile jpeg_;
};

TEST_P(PictureFile, HoldsExactlyTheBaselineJfifSegmentsInOrder) {
  std::vector<int> markers;
  for (const auto& s : jpeg_.segments) markers.push_back(s.marker);
  const std::vector<int> expected = {0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4,
                                     0xC4, 0xC4, 0xC4, 0xDA, 0xD9};
  EXPECT_EQ(markers, expected);
  EXPECT_FALSE(jpeg_.marker_inside_scan) << "restart or other marker in the scan data";
  EXPECT_EQ(jpeg_.bytes_after_eoi, 0u);
}

TEST_P(PictureFile, JfifHeaderIsVersion101InDotsPerInchWithoutThumbnail) {
  const auto app0 = segments_with(jpeg_, 0xE0);
  ASSERT_EQ(app0.size(), 1u);
  const int d = GetParam().dpi;
  const Bytes expected = {'J', 'F', 'I', 'F', 0, 1, 1, 1, static_cast<std::uint8_t>(d >> 8),
                          static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d >> 8),
                          static_cast<std::uint8_t>(d), 0, 0};
  EXPECT_EQ(app0[0]->body, expected);
}

TEST_P(PictureFile, QuantisationTablesAreTheExampleTablesAtItsQuality) {
  const auto dqt = segments_with(jpeg_, 0xDB);
  ASSERT_EQ(dqt.size(), 2u);
  const int q = GetParam().quality;
  const std::array<const std::array<int, 64>*, 2> natural = {&kLuminanceQuant, &kChrominanceQuant};
  for (int t = 0; t < 2; ++t) {
    Bytes expected{static_cast<std::uint8_t>(t)};  // 8-bit entries, table t
    const Bytes entries = scaled_table_in_file_order(*natural[t], q);
    expected.insert(expected.end(), entries.begin(), entries.end());
    EXPECT_EQ(dqt[t]->body, expected) << "table " << t;
  }
}

TEST_P(PictureFile, FrameIsBaselineYCbCr420OfItsSize) {
  const auto sof = segments_with(jpeg_, 0xC0);
  ASSERT_EQ(sof.size(), 1u);
  const int w = GetParam().width;
  const int h = GetParam().height;
  const Bytes expected = {8,
                          static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                          static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
                          3,
                          1, 0x22, 0,   // Y: 2 x 2, table 0
                          2, 0x11, 1,   // Cb: 1 x 1, table 1
                          3, 0x11, 1};  // Cr
  EXPECT_EQ(sof[0]->body, expected);
}

TEST_P(PictureFile, HuffmanTablesAreTheStandardOnesInOrder) {
  const auto dht = segments_with(jpeg_, 0xC4);
  const auto expected = standard_huffman_segments();
  ASSERT_EQ(dht.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(dht[i]->body, expected[i]) << "Huffman segment " << i;
}

TEST_P(PictureFile, OneSequentialScanCoversAllThreeComponents) {
  const auto sos = segments_with(jpeg_, 0xDA);
  ASSERT_EQ(sos.size(), 1u);
  const Bytes expected = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  EXPECT_EQ(sos[0]->body, expected);
}

TEST_P(PictureFile, DecodesToItsSize) {
  QImage img;
  ASSERT_TRUE(img.loadFromData(bytes_.data(), static_cast<int>(bytes_.size()), "JPEG"));
  EXPECT_EQ(img.width(), GetParam().width);
  EXPECT_EQ(img.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(AllNineteen, PictureFile, ::testing::ValuesIn(all_pictures()),
                         [](const ::testing::TestParamInfo<PictureSpec>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "image1_%02d", info.param.element);
                           return std::string(name);
                         });

// ---------------------------------------------------------------------------
// What the drawings show.

// Ink is any pixel darker than mid-grey; JPEG fringes round the lines stay
// lighter than that.
constexpr int kInkBelow = 128;

struct Grey {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> v;
  bool ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && v[y * width + x] < kInkBelow;
  }
};

// Centre of the crank web's hole circle as drawn, and how much the view
// squeezes circles in the cylinders' plane.
constexpr double kCrankCentreX = 325.0;
constexpr double kCrankCentreY = 193.0;
constexpr double kSqueeze = 0.77;

class Drawings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    all_grey_ = true;
    for (int e = 1; e <= 18; ++e) {
      QImage img(QString::fromStdString(picture_path(e)));
      ASSERT_FALSE(img.isNull()) << picture_path(e);
      img = img.convertToFormat(QImage::Format_RGB888);
      Grey g{img.width(), img.height(), {}};
      for (int y = 0; y < img.height(); ++y) {
        const std::uint8_t* row = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
          const std::uint8_t* p = row + 3 * x;
          if (p[0] != p[1] || p[1] != p[2]) all_grey_ = false;
          g.v.push_back(p[1]);
        }
      }
      drawing_[e] = std::move(g);
    }
  }
  static const Grey& drawing(int e) { return drawing_[e]; }
  static inline std::array<Grey, 19> drawing_;
  static inline bool all_grey_ = false;
};

TEST_F(Drawings, HoldNoColour) { EXPECT_TRUE(all_grey_); }

TEST_F(Drawings, AboutTwoThirdsOfEachDrawingsInkIsSharedByAll) {
  const Grey& first = drawing(1);
  std::vector<bool> common(first.v.size(), true);
  for (int e = 1; e <= 18; ++e)
    for (std::size_t i = 0; i < common.size(); ++i)
      common[i] = common[i] && drawing(e).v[i] < kInkBelow;
  for (int e = 1; e <= 18; ++e) {
    std::size_t ink = 0, shared = 0;
    for (std::size_t i = 0; i < common.size(); ++i) {
      ink += drawing(e).v[i] < kInkBelow;
      shared += common[i];
    }
    ASSERT_GT(ink, 0u);
    const double share = static_cast<double>(shared) / ink;
    EXPECT_GT(share, 0.55) << "drawing " << e << ": fixed parts moved?";
    EXPECT_LT(share, 0.85) << "drawing " << e << ": hardly anything moves";
  }
}

// Where the crank web's counterbored hole lies: the direction from the
// shaft, counter-clockwise as drawn from the picture's x axis, in which an
// ellipse the size of the counterbore's rim (about 39 x 30 px) lies best on
// ink, and the share of that ellipse on ink (near 1 when the hole shows whole,
// lower while the shaft hides it).
struct Hole {
  double degrees = 0.0;
  double on_ink = 0.0;
};

Hole find_hole(const Grey& g) {
  constexpr double kTravel = 63.0;  // radius of the hole's circle, unsqueezed
  constexpr double kRimA = 19.5, kRimB = 15.0;
  constexpr int kSamples = 72;
  Hole best;
  double best_score = -1.0;
  for (int tenth = 0; tenth < 3600; tenth += 5) {
    const double phi = tenth / 10.0 * std::numbers::pi / 180.0;
    for (int dx = -6; dx <= 6; dx += 2) {
      const double cx = kCrankCentreX + dx + kTravel * std::cos(phi);
      const double cy = kCrankCentreY - kTravel * kSqueeze * std::sin(phi);
      int on = 0;
      for (int k = 0; k < kSamples; ++k) {
        const double t = 2.0 * std::numbers::pi * k / kSamples;
        const int x = static_cast<int>(std::lround(cx + kRimA * std::cos(t)));
        const int y = static_cast<int>(std::lround(cy + kRimB * std::sin(t)));
        bool ink = false;
        for (int oy = -1; oy <= 1 && !ink; ++oy)
          for (int ox = -1; ox <= 1 && !ink; ++ox) ink = g.ink(x + ox, y + oy);
        on += ink;
      }
      const double score = on + 0.001 * (6 - std::abs(dx));  // prefer the nominal centre
      if (score > best_score) {
        best_score = score;
        best = {tenth / 10.0, static_cast<double>(on) / kSamples};
      }
    }
  }
  return best;
}

double angle_between(double from, double to) {  // counter-clockwise, -180..180
  double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
  return d;
}

TEST_F(Drawings, CrankTurnsTwentyDegreesCounterClockwiseFromEachToTheNext) {
  // Checked wherever the hole shows whole in both drawings of a step; the
  // shaft hides it for a few drawings while it passes behind.
  std::array<Hole, 19> hole;
  for (int e = 1; e <= 18; ++e) hole[e] = find_hole(drawing(e));
  int steps_seen = 0;
  for (int e = 1; e <= 18; ++e) {
    const int next = e % 18 + 1;  // and from 18 round to 1
    const Hole& a = hole[e];
    const Hole& b = hole[next];
    if (a.on_ink < 0.95 || b.on_ink < 0.95) continue;
    ++steps_seen;
    EXPECT_NEAR(angle_between(a.degrees, b.degrees), 20.0, 6.0) << e << " -> " << next;
  }
  EXPECT_GE(steps_seen, 9) << "the hole shows whole in too few drawings";
}

TEST_F(Drawings, WebHolePointsAlongEachCylinderInTurn) {
  // Drawings in which the hole is in front of the shaft, with the direction
  // of the hole they must show: along the upper-right cylinder in 1, the
  // lower-left one in 10, and 10 degrees either side of the upper-left one
  // (5, 6) and of the lower-right one (14, 15).
  struct Case {
    int element;
    double degrees;
  };
  for (const Case c : {Case{1, 45.0}, Case{5, 125.0}, Case{6, 145.0}, Case{10, 225.0},
                       Case{14, 305.0}, Case{15, 325.0}}) {
    EXPECT_NEAR(angle_between(c.degrees, find_hole(drawing(c.element)).degrees), 0.0, 8.0)
        << "drawing " << c.element;
  }
}

// ---------------------------------------------------------------------------
// The colour picture.

TEST(ColourPicture, ShowsEachPartInItsOwnColourOnAboutHalfWhite) {
  QImage img(QString::fromStdString(picture_path(0)));
  ASSERT_FALSE(img.isNull());
  img = img.convertToFormat(QImage::Format_RGB888);
  struct Part {
    const char* name;
    int r, g, b;
    int pixels = 0;
  };
  std::array<Part, 5> parts = {{{"tube", 85, 172, 129},
                                {"piston", 129, 173, 0},
                                {"crank", 255, 127, 0},
                                {"link", 254, 0, 0},
                                {"end cap", 0, 63, 255}}};
  int white = 0;
  for (int y = 0; y < img.height(); ++y) {
    const std::uint8_t* row = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      const std::uint8_t* p = row + 3 * x;
      white += p[0] >= 245 && p[1] >= 245 && p[2] >= 245;
      for (Part& part : parts) {
        const int d = std::max({std::abs(p[0] - part.r), std::abs(p[1] - part.g),
                                std::abs(p[2] - part.b)});
        part.pixels += d <= 8;
      }
    }
  }
  const double area = img.width() * img.height();
  EXPECT_GT(white / area, 0.35);
  EXPECT_LT(white / area, 0.68);
  // Each part shows flat faces in exactly its colour: at least a patch of
  // some 30 x 30 pixels' worth.
  for (const Part& part : parts) EXPECT_GT(part.pixels, 900) << part.name;
}

}  // namespace
