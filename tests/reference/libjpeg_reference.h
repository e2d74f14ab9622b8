// libjpeg by itself with the program's settings (its defaults for the source,
// quality 90 with baseline tables, into memory), from rows in a given layout:
// the reference the JPEG writer is held to and measured against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace vz::reference {

inline std::vector<std::uint8_t> LibjpegEncode(int width, int height, JSAMPROW* rows, int components,
                                               J_COLOR_SPACE space) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  jpeg_write_scanlines(&cinfo, rows, JDIMENSION(height));
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> stream(buffer, buffer + size);
  std::free(buffer);
  return stream;
}

}  // namespace vz::reference
