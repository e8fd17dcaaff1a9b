#pragma once

class AlertView;

// Receives the answer of an AlertView. A one-button dialog reports its button as cancel, so
// listeners handle the answer of such dialogs in alertViewCancelMenuItemCallback. The base
// implementations ignore the answer.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;

    virtual void alertViewOKClickokMenuItemCallback(AlertView* /*alertView*/) {}
    virtual void alertViewCancelMenuItemCallback(AlertView* /*alertView*/) {}
};
