// tga_to_jpeg: turns one uncompressed Targa render (as Blender writes it)
// into the program's JPEG layout.
//
//   tga_to_jpeg IN.tga OUT.jpg QUALITY DPI [grey]
//
// libjpeg's defaults already give exactly the layout the program's pictures
// use: SOI, JFIF 1.01 APP0 without thumbnail, one DQT segment per table
// (0 and 1), a baseline SOF0 with Y 2x2 and Cb, Cr 1x1, the four standard
// Huffman tables as DHT segments in the order DC0, AC0, DC1, AC1, one
// interleaved scan, EOI. We only set quality and density, and we keep Huffman
// optimisation off so that the standard tables are the ones written.
//
// "grey" makes every pixel grey (R = G = B) before compression, so the
// chroma planes are flat and the decoded drawing stays grey.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // rows top to bottom, R G B
};

// Reads an uncompressed true-colour Targa file (type 2, 24 or 32 bits).
// A 32-bit file is laid over white by its alpha.
Rgb read_tga(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  if (b.size() < 18) throw std::runtime_error("short Targa file " + path);
  const int id_length = b[0];
  const int colour_map_type = b[1];
  const int image_type = b[2];
  const int width = b[12] | (b[13] << 8);
  const int height = b[14] | (b[15] << 8);
  const int bits = b[16];
  const bool top_down = (b[17] & 0x20) != 0;
  if (colour_map_type != 0 || image_type != 2 || (bits != 24 && bits != 32))
    throw std::runtime_error("not an uncompressed true-colour Targa: " + path);
  const int bpp = bits / 8;
  const std::size_t start = 18 + static_cast<std::size_t>(id_length);
  if (b.size() < start + static_cast<std::size_t>(width) * height * bpp)
    throw std::runtime_error("truncated Targa file " + path);

  Rgb img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const int src_row = top_down ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const unsigned char* s =
          &b[start + (static_cast<std::size_t>(src_row) * width + x) * bpp];
      unsigned char* d = &img.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      const int a = bpp == 4 ? s[3] : 255;
      // Targa stores B G R (A).
      for (int c = 0; c < 3; ++c) {
        const int v = s[2 - c];
        d[c] = static_cast<unsigned char>((v * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
  return img;
}

void make_grey(Rgb& img) {
  for (std::size_t i = 0; i < img.pixels.size(); i += 3) {
    // Rec. 601 luma, the weights JPEG's own colour conversion uses.
    const int y = (299 * img.pixels[i] + 587 * img.pixels[i + 1] +
                   114 * img.pixels[i + 2] + 500) / 1000;
    img.pixels[i] = img.pixels[i + 1] = img.pixels[i + 2] =
        static_cast<unsigned char>(y);
  }
}

void write_jpeg(const Rgb& img, const std::string& path, int quality, int dpi) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + path);

  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);

  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);  // YCbCr, 4:2:0, JFIF 1.01, standard Huffman
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = FALSE;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = static_cast<UINT16>(dpi);
  cinfo.Y_density = static_cast<UINT16>(dpi);
  cinfo.dct_method = JDCT_ISLOW;  // the same bytes on every machine

  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        &img.pixels[static_cast<std::size_t>(cinfo.next_scanline) * img.width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s IN.tga OUT.jpg QUALITY DPI [grey]\n", argv[0]);
    return 2;
  }
  try {
    Rgb img = read_tga(argv[1]);
    if (argc == 6 && std::string(argv[5]) == "grey") make_grey(img);
    write_jpeg(img, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tga_to_jpeg: %s\n", e.what());
    return 1;
  }
  return 0;
}
