#pragma once

// The hint pictures the table shows while the own player declares a ready hand or picks a
// kong: which tile to discard, which triplets to keep back (with the confirm button), a
// refused discard that would break the ready hand, and which kong to declare.
enum ListenCardNotifyType {
    LISTEN_NOTIFY_HUKOU = 0,
    LISTEN_NOTIFY_KOUCARD = 1,
    LISTEN_NOTIFY_HUKOU_ERROR = 2,
    LISTEN_NOTIFY_SELECT_GANG = 3,
};
