#pragma once

#include <cairo.h>

#include <stdexcept>
#include <string>

#include "Canvas.h"

namespace assetgen {

// A loaded picture with its size in points.
class Picture {
  public:
    explicit Picture(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str())) {
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_surface);
            throw std::runtime_error("cannot read " + path);
        }
    }
    ~Picture() { cairo_surface_destroy(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    double width() const { return cairo_image_surface_get_width(m_surface) / Canvas::kScale; }
    double height() const { return cairo_image_surface_get_height(m_surface) / Canvas::kScale; }

    // Draws the part (sx, sy, sw, sh) of the picture, in points from its top-left corner,
    // with its top-left corner at (x, y), scaled by `zoom`.
    void draw(cairo_t* cr, double x, double y, double sx, double sy, double sw, double sh,
              double zoom = 1) const {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, zoom, zoom);
        cairo_rectangle(cr, 0, 0, sw, sh);
        cairo_clip(cr);
        cairo_scale(cr, 1 / Canvas::kScale, 1 / Canvas::kScale);
        cairo_set_source_surface(cr, m_surface, -sx * Canvas::kScale, -sy * Canvas::kScale);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    void drawWhole(cairo_t* cr, double x, double y, double zoom = 1) const {
        draw(cr, x, y, 0, 0, width(), height(), zoom);
    }

  private:
    cairo_surface_t* m_surface;
};

}  // namespace assetgen
