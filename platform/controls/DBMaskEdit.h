#pragma once
// A line edit bound to a field, typed through a classic edit mask.

#include "platform/controls/DBEdit.h"
#include "platform/controls/EditMask.h"

namespace kdv::controls {

class DBMaskEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBMaskEdit(QWidget* parent = nullptr) : DBEdit(parent) {}

    void setEditMask(const QString& classicMask);
    const QString& editMask() const { return classic_; }
    // The text as the mask keeps it (literals saved or not, blanks as spaces).
    QString maskedValue() const { return mask_.valueFromText(displayText()); }

protected:
    QVariant valueFromText(const QString& text) const override;

private:
    QString classic_;
    EditMask mask_;
};

}  // namespace kdv::controls
