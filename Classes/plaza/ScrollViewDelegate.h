#pragma once

// Hears which page a ScrollView came to rest on.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrolledToPageNumber(int page) = 0;
};
