#pragma once
// Scripted stand-ins for the file chooser and the file opener: every request is recorded; the
// chooser answers from a queue (an empty answer is a cancel) and records a request with no
// answer queued as unexpected; the opener answers True unless told to refuse.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/forms/FileServices.h"

namespace kdv::test {

class ScriptedFileChooser : public ui::FileChooser {
public:
    ScriptedFileChooser();  // installs itself
    ~ScriptedFileChooser() override;

    // Queues the path the next request answers; an empty path cancels that request.
    void answer(const QString& path) { queue_.append(path); }
    QString choose(const ui::FileRequest& request) override;

    const QList<ui::FileRequest>& requests() const { return requests_; }
    QStringList unexpected() const { return unexpected_; }  // titles of unanswered requests
    int pending() const { return int(queue_.size()); }

private:
    QStringList queue_;
    QList<ui::FileRequest> requests_;
    QStringList unexpected_;
};

class ScriptedFileOpener : public ui::FileOpener {
public:
    ScriptedFileOpener();  // installs itself
    ~ScriptedFileOpener() override;

    void setRefuse(bool refuse) { refuse_ = refuse; }
    bool open(const QString& path) override;
    QStringList opened() const { return opened_; }  // every path handed over, refused or not

private:
    bool refuse_ = false;
    QStringList opened_;
};

}  // namespace kdv::test
