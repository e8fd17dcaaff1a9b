#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// A picture being drawn: a cairo image surface at twice the point density, with the
// drawing context already scaled so that all drawing code works in points. Saving writes
// a PNG without time chunks, so the same drawing always gives the same bytes.
class Canvas {
  public:
    static constexpr double kScale = 2.0;

    Canvas(double widthPoints, double heightPoints);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    double width() const { return m_width; }
    double height() const { return m_height; }

    // Writes the picture; throws std::runtime_error when the file cannot be written.
    void save(const std::string& path) const;

  private:
    double m_width;
    double m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

}  // namespace assetgen
