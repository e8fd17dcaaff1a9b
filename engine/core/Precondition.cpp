/*
 * Failed checks are logged and copied into each capture alive on the calling thread; captures form
 * a stack linked through m_previous, with t_capture as its top.
 */
#include "engine/core/Precondition.h"

#include "engine/core/Log.h"

namespace tw {

namespace {
thread_local PreconditionCapture* t_capture = nullptr;
}

void reportPrecondition(const char* source, const char* function, const char* expression) {
    log("precondition failed: %s %s: %s", source, function, expression);
    for (PreconditionCapture* capture = t_capture; capture; capture = capture->m_previous) {
        capture->m_reports.push_back({source, function, expression});
    }
}

PreconditionCapture::PreconditionCapture() : m_previous(t_capture) { t_capture = this; }

// Correct only when captures end in reverse order of creation, as nested scopes do.
PreconditionCapture::~PreconditionCapture() { t_capture = m_previous; }

bool PreconditionCapture::contains(const std::string& expression) const {
    for (const auto& report : m_reports) {
        if (report.expression == expression) return true;
    }
    return false;
}

}  // namespace tw
