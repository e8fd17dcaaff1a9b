#pragma once

#include <map>
#include <string>

#include "engine/app/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tests/support/PngReader.h"

// Where a drawn picture really shows: the pixels of its resource file that are not (nearly)
// transparent, placed where the headless draw record put the picture. Pictures often carry
// clear margins or round plates, so their drawn rectangles overlap where nothing shows.
class VisiblePixels {
  public:
    // Design-point bounds of the shown pixels of `drawn`; empty when none show.
    tw::Rect bounds(const tw::DrawRecord& drawn) {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        forEachShown(drawn, [&](tw::Point p) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        });
        if (minX > maxX) return tw::Rect();
        return tw::Rect(minX, minY, maxX - minX, maxY - minY);
    }

    // How many shown pixels of `drawn` lie strictly inside `area` (design points).
    int countInside(const tw::DrawRecord& drawn, const tw::Rect& area) {
        int count = 0;
        forEachShown(drawn, [&](tw::Point p) {
            if (p.x > area.getMinX() && p.x < area.getMaxX() && p.y > area.getMinY() &&
                p.y < area.getMaxY()) {
                ++count;
            }
        });
        return count;
    }

    // Whether the pixel of `drawn` under design point `p` shows.
    bool showsAt(const tw::DrawRecord& drawn, tw::Point p) {
        const tw::testing::ReadPicture& picture = pictureOf(drawn.textureName);
        const tw::Point local = drawn.transform.inverted().apply(p);
        const tw::Rect& source = drawn.sourcePoints;
        const float u = drawn.flipX ? source.size.width - local.x : local.x;
        const float v = drawn.flipY ? local.y : source.size.height - local.y;
        const int px = static_cast<int>((source.origin.x + u) * kDensity);
        const int py = static_cast<int>((source.origin.y + v) * kDensity);
        if (u < 0 || v < 0 || u >= source.size.width || v >= source.size.height) return false;
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
        return (picture.at(px, py) & 0xff) >= kShownAlpha;
    }

  private:
    static constexpr float kDensity = 2;
    static constexpr unsigned kShownAlpha = 64;

    const tw::testing::ReadPicture& pictureOf(const std::string& name) {
        auto found = m_pictures.find(name);
        if (found != m_pictures.end()) return found->second;
        tw::testing::ReadPicture& picture = m_pictures[name];
        tw::testing::readPng(tw::FileUtils::getInstance()->fullPathForFilename(name), picture);
        return picture;
    }

    template <typename Visit>
    void forEachShown(const tw::DrawRecord& drawn, Visit visit) {
        const tw::testing::ReadPicture& picture = pictureOf(drawn.textureName);
        const tw::Rect& source = drawn.sourcePoints;
        const int x0 = static_cast<int>(source.origin.x * kDensity);
        const int y0 = static_cast<int>(source.origin.y * kDensity);
        const int x1 = std::min(picture.width, static_cast<int>(source.getMaxX() * kDensity));
        const int y1 = std::min(picture.height, static_cast<int>(source.getMaxY() * kDensity));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                if ((picture.at(px, py) & 0xff) < kShownAlpha) continue;
                float u = (static_cast<float>(px) + 0.5f) / kDensity - source.origin.x;
                float v = (static_cast<float>(py) + 0.5f) / kDensity - source.origin.y;
                if (drawn.flipX) u = source.size.width - u;
                const tw::Point local(u, drawn.flipY ? v : source.size.height - v);
                visit(drawn.transform.apply(local));
            }
        }
    }

    std::map<std::string, tw::testing::ReadPicture> m_pictures;
};
