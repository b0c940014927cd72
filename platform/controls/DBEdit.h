#pragma once
// A line edit bound to a field, with the classic letter-case setting.

#include <QLineEdit>
#include <functional>
#include <optional>

#include "platform/controls/FieldDataLink.h"

namespace kdv::controls {

enum class CharCase { Normal, Upper, Lower };

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase charCase) { charCase_ = charCase; }
    // What the operator types or pastes passes through the filter (before the letter case) and
    // the edit and the field take its result.
    using InputFilter = std::function<QString(const QString&)>;
    void setInputFilter(InputFilter filter) { inputFilter_ = std::move(filter); }

    // An edit that cannot be seen (a page not shown, a window not shown yet) takes its field's text
    // at once, signals included, but lays the text out (shapes it) only when it is shown or is
    // asked what it shows: meanwhile it echoes nothing. These tell the edit as it will be seen.
    QString displayText() const;
    EchoMode echoMode() const;
    void setEchoMode(EchoMode mode);

protected:
    bool event(QEvent* event) override;
    // The text the field gets from the control, and the text shown for the field's value.
    virtual QVariant valueFromText(const QString& text) const;
    virtual QString textFromValue(const data::Field& field) const;
    void showField();

private:
    void userEdited(const QString& text);
    void editingDone();
    // The text laid out as the edit shows it, after it was kept unseen.
    void layOutText() const;

    FieldDataLink link_;
    bool unwritten_ = false;  // typed text the field did not take yet
    CharCase charCase_ = CharCase::Normal;
    InputFilter inputFilter_;
    // The field's text last set, what the edit showed after it and the mask it was shown under.
    struct Shown {
        QString text;
        QString display;
        QString mask;
    };
    std::optional<Shown> shown_;
    // Kept without echo while unseen; the input hints to give back with the echo, and those the
    // edit took without it.
    mutable bool unseen_ = false;
    Qt::InputMethodHints hintsWhileSeen_;
    Qt::InputMethodHints hintsUnseen_;
};

}  // namespace kdv::controls
