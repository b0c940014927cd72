#pragma once
// A time of the rule's running window: "hh:nn" typed through the mask "99:99;0; ", bound to a
// date-time field that holds the time of day on 30/12/1899. What was typed reaches the field
// through the window's own rule when the edit is left (or Enter is pressed); leaving the edit
// then runs the window's exit rule.

#include <QDateTime>
#include <QLineEdit>
#include <functional>

#include "platform/controls/FieldDataLink.h"

namespace kdv::contingency {

class EditHoraRodar : public QLineEdit {
    Q_OBJECT
public:
    explicit EditHoraRodar(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    controls::FieldDataLink& dataLink() { return link_; }

    // Neither empty nor the empty mask "  :  ".
    bool mostraHora() const;
    // Settles what was typed, as leaving the edit does.
    void confirmaTexto();

    std::function<void(EditHoraRodar&, const QString& texto)> aoDefinirTexto;
    std::function<void(EditHoraRodar&)> aoSair;

    // The text as a time of day ("7:05", "07:05", " 7: 5"); invalid when it is no time.
    static QTime hora(const QString& texto);
    // A time of day as the field keeps it.
    static QDateTime valorHora(const QTime& hora);
    // The time the field holds is above 0 (set and not 00:00).
    static bool acimaDeZero(const QVariant& valor);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mostraCampo();

    controls::FieldDataLink link_;
    bool digitado_ = false;
    // The time last shown and the display the mask made of it: a move to a rule of the same
    // time lays nothing out again.
    QString horaMostrada_;
    QString textoMostrado_;
};

}  // namespace kdv::contingency
