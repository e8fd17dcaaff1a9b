#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// A reference-counted, ordered list of records, posted as one notification object (the table
// states, the online counts, the server list). It holds one reference to each record.
template <class T>
class RecordList : public tw::Ref {
  public:
    void append(T* record) { m_records.emplace_back(record); }
    void replace(std::size_t index, T* record) { m_records[index] = tw::RefPtr<T>(record); }

    std::size_t count() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    T* at(std::size_t index) const { return m_records[index].get(); }

    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

  private:
    std::vector<tw::RefPtr<T>> m_records;
};
