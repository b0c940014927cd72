#pragma once
// Base of the three dialogs that start, finish and cancel a trip: the opener's context
// (monitoring, whether the window called its procedure), the trip list, the read-only fields of
// its current row with the names they compute (driver, cities, route), and "C&onfirma" /
// "&Cancela". Each dialog lists its own trips and runs its own operation.

#include <QDateTime>
#include <QVariant>

#include "core/forms/UFrmBase.h"
#include "platform/db/Connection.h"

class QFormLayout;
class QLabel;
class QLineEdit;

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

namespace kdv::trips {

class CicloViagem : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    // comInicioReal: the trips were started, so their real start is shown too; tituloLista: the
    // caption over the list, none when empty.
    CicloViagem(QWidget* owner, const QString& objeto, const QString& titulo,
                const QString& cabecalho, bool comInicioReal,
                const QString& tituloLista = QString());
    ~CicloViagem() override;

    int CdMonit = 0;
    // The window called its procedure; the opener then re-runs its list.
    bool FlAlterou = false;

    // Loads the list; false when it came out empty (the opener then does not show the window).
    Q_INVOKABLE virtual bool Inicializa() = 0;

    kdv::data::DataSet* QueryViag;
    kdv::controls::DBGrid* grViag;
    QLabel* lblCabecalho;
    QLineEdit* dfPlaca;
    QLineEdit* dfCpfMot;
    QLineEdit* dfNomeMot;
    QLineEdit* dfCidOrig;
    QLineEdit* dfCidDest;
    QLineEdit* dfRota;
    QLineEdit* dfCarreta;
    QLineEdit* dfDtPrevIni;
    QLineEdit* dfDtPrevFim;
    QLineEdit* dfDtIni;  // null where the trips have not started
    QPushButton* pbConfirma;
    QPushButton* pbCancela;

    virtual void pbConfirmaClick() = 0;
    void pbCancelaClick();

    // The names every list selects beside its own columns, for the fields of the current row:
    // route, first driver (by CPF), origin and destination as city "/" state; empty when the
    // code is null or names nothing. The trip is "v".
    static const QString kColunasCalculadas;

protected:
    // Opens the list (errors shown and logged by the select helper); false when it failed.
    bool abreLista(const QString& sql, const db::Params& params);
    bool listaVazia() const;
    QVariant valor(const char* campo) const;
    QDateTime dataHora(const char* campo) const;
    // The window's own fields go here, below the common ones.
    QFormLayout* formulario() const { return formulario_; }
    // A date and time field (mask 99/99/9999 99:99:99) added below the common ones.
    QLineEdit* campoDataHora(const char* nome, const QString& rotulo);

private:
    void mostraLinha();

    QFormLayout* formulario_;
};

// A typed date and time "dd/mm/yyyy hh:nn:ss"; invalid when incomplete or impossible.
QDateTime leDataHora(const QString& texto);
QString textoDataHora(const QDateTime& dt);

}  // namespace kdv::trips
