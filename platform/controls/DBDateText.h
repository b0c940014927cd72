#pragma once
// A date typed into a masked edit bound to a date-time field, the way the registers' date fields
// work: the field takes the date as soon as the text is one; on leaving, text that is not a date
// (and not the empty mask) is refused with "Data inválida.".

#include <QDate>

#include "platform/controls/DBMaskEdit.h"

namespace kdv::controls {

class DBDateText : public DBMaskEdit {
    Q_OBJECT
public:
    explicit DBDateText(QWidget* parent = nullptr);

    // The empty mask or a date (one up to 30/12/1899 leaves the field empty).
    bool textIsDate() const;
    // The date typed; null when the text is no date after 30/12/1899.
    QDateTime typedDate() const;
    // textIsDate, or "Data inválida." (caption "Atenção!") and False.
    bool checkDate() const;

protected:
    QVariant valueFromText(const QString& text) const override;
    QString textFromValue(const data::Field& field) const override;

private:
    // A move refreshes the edit with the same date again and again: its text is kept.
    mutable QDate shownDate_;
    mutable QString shownText_;
};

}  // namespace kdv::controls
