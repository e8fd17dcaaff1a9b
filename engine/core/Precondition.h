#pragma once

#include <string>
#include <vector>

namespace tw {

// A broken precondition of the rules, the table server or a protocol handler. The failing
// operation reports it and then refuses its input; nothing aborts, in any build.
struct PreconditionReport {
    std::string source;      // e.g. "Classes/LocalGameLogic"
    std::string function;    // the operation that refused
    std::string expression;  // the tested expression, as written
};

// Logs the report ("precondition failed: SOURCE FUNCTION: EXPRESSION") and hands it to every
// active PreconditionCapture.
void reportPrecondition(const char* source, const char* function, const char* expression);

// While alive, collects the reports made on this thread, so a test can check which
// expression an operation refused.
class PreconditionCapture {
public:
    PreconditionCapture();
    ~PreconditionCapture();
    PreconditionCapture(const PreconditionCapture&) = delete;
    PreconditionCapture& operator=(const PreconditionCapture&) = delete;

    const std::vector<PreconditionReport>& reports() const { return m_reports; }
    bool contains(const std::string& expression) const;
    void clear() { m_reports.clear(); }

private:
    friend void reportPrecondition(const char*, const char*, const char*);
    std::vector<PreconditionReport> m_reports;
    PreconditionCapture* m_previous;
};

}  // namespace tw

// Evaluates to true when `expr` holds; otherwise reports it for `source` and evaluates to false:
//   if (!TW_PRECONDITION("Classes/LocalGameLogic", cbCardCount <= MAX_COUNT)) return false;
#define TW_PRECONDITION(source, expr) TW_PRECONDITION_IN(source, __func__, expr)
// The same for a check inside a lambda, whose own __func__ is "operator()": `function` names
// the operation that refuses.
#define TW_PRECONDITION_IN(source, function, expr) \
    ((expr) ? true : (::tw::reportPrecondition((source), (function), #expr), false))
