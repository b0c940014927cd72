#pragma once
// A message service for benchmarks of windows: each box's text goes to the console and the box
// is answered with OK, so nothing waits for an operator.

#include <cstdio>

#include "platform/base/MessageService.h"

namespace kdv::bench {

class CaixasNoConsole : public ui::MessageService {
public:
    ui::MsgButton show(const ui::MessageRequest& r) override {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return ui::MsgButton::Ok;
    }
};

}  // namespace kdv::bench
