/*
 * Owns a cairo image and its drawing context from creation to release, and writes the image out as
 * a PNG.
 */
#include "Canvas.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

// Members are initialised in the order the class declares them, so m_surface must stay declared
// before m_cr, which is created from it.
Canvas::Canvas(double widthPoints, double heightPoints)
    : m_width(widthPoints),
      m_height(heightPoints),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           static_cast<int>(std::lround(widthPoints * kScale)),
                                           static_cast<int>(std::lround(heightPoints * kScale)))),
      m_cr(cairo_create(m_surface)) {
    cairo_scale(m_cr, kScale, kScale);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::save(const std::string& path) const {
    cairo_surface_flush(m_surface);
    // Cairo keeps earlier errors in the surface, so a surface that could not be created also ends
    // in this exception.
    if (cairo_surface_write_to_png(m_surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace assetgen
