/*
 * Stands in for the file services while its objects live, each installing itself on construction
 * and clearing the installation on destruction.
 */
#include "tests/support/ScriptedFiles.h"

namespace kdv::test {

ScriptedFileChooser::ScriptedFileChooser() {
    ui::FileChooser::install(this);
}
ScriptedFileChooser::~ScriptedFileChooser() {
    ui::FileChooser::install(nullptr);
}

QString ScriptedFileChooser::choose(const ui::FileRequest& request) {
    requests_.append(request);
    if (queue_.isEmpty()) {
        unexpected_ << request.title;
        // The caller sees the same empty path as for a scripted cancel; only unexpected_ tells
        // them apart.
        return {};
    }
    return queue_.takeFirst();
}

ScriptedFileOpener::ScriptedFileOpener() {
    ui::FileOpener::install(this);
}
ScriptedFileOpener::~ScriptedFileOpener() {
    ui::FileOpener::install(nullptr);
}

bool ScriptedFileOpener::open(const QString& path) {
    opened_ << path;
    return !refuse_;
}

}  // namespace kdv::test
