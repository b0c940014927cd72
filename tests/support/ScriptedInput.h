#pragma once
// Scripted stand-in for the input box: every request is recorded; answers come from a queue (a
// null answer is a cancel); a request with no answer queued is recorded as unexpected and
// cancelled.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/forms/InputBox.h"

namespace kdv::test {

class ScriptedInput : public ui::InputService {
public:
    ScriptedInput();  // installs itself
    ~ScriptedInput() override;

    // The text the next request confirms; a null QString cancels it.
    void answer(const QString& text) { queue_.append(text); }
    bool ask(const ui::InputRequest& request, QString& text) override;

    const QList<ui::InputRequest>& requests() const { return requests_; }
    QStringList unexpected() const { return unexpected_; }  // captions of unanswered requests
    int pending() const { return int(queue_.size()); }

private:
    QList<QString> queue_;
    QList<ui::InputRequest> requests_;
    QStringList unexpected_;
};

}  // namespace kdv::test
