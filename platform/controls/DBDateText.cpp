/*
 * Converts between the text of a masked date edit and the value of its field. What was typed is
 * judged from displayText(), with the mask's slashes and blanks in it.
 */
#include "platform/controls/DBDateText.h"

#include "platform/base/MessageService.h"
#include "platform/data/Field.h"
#include "platform/data/Values.h"

namespace kdv::controls {

namespace {
const QString kMascaraData = QStringLiteral("!99/99/9999;1; ");
// What the mask shows with nothing typed; textIsDate compares against it exactly, so it must
// change together with the mask.
const QString kMascaraDataVazia = QStringLiteral("  /  /    ");
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));
}  // namespace

DBDateText::DBDateText(QWidget* parent) : DBMaskEdit(parent) {
    setEditMask(kMascaraData);
}

QDateTime DBDateText::typedDate() const {
    const QDateTime data = data::dateTimeFromText(displayText());
    // The comparison is strict: 30/12/1899 gives a null date, 31/12/1899 is the first one kept.
    return data.isValid() && data > kDataZero ? data : QDateTime();
}

bool DBDateText::textIsDate() const {
    return displayText() == kMascaraDataVazia || data::dateTimeFromText(displayText()).isValid();
}

bool DBDateText::checkDate() const {
    if (textIsDate())
        return true;
    ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                    QStringLiteral("Data inválida."));
    return false;
}

// A text that is not a date yet leaves the field empty; leaving the edit tells the operator.
QVariant DBDateText::valueFromText(const QString&) const {
    const QDateTime data = typedDate();
    return data.isValid() ? QVariant(data) : QVariant();
}

QString DBDateText::textFromValue(const data::Field& field) const {
    if (field.isNull())
        return {};
    const QDateTime data = field.value().toDateTime();
    if (!data.isValid())
        return {};
    // Only the day counts: 05/03/2024 08:00 and 05/03/2024 17:00 share one kept text.
    if (const QDate dia = data.date(); dia != shownDate_) {
        shownText_ = data::dateText(dia);
        shownDate_ = dia;
    }
    return shownText_;
}

}  // namespace kdv::controls
