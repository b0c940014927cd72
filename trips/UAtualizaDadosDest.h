#pragma once
// The recipient of a trip's documents corrected while its positions are followed: address,
// contacts and coordinates go to the database's recipient update, and into the trip's document
// of that recipient and the targets on board made from it.

#include <QLineEdit>
#include <QPointer>

#include "core/forms/UCadBaseM1.h"

class QPlainTextEdit;

namespace kdv::controls {
class DBEdit;
class DBLookupComboBox;
}  // namespace kdv::controls

namespace kdv::trips {

// A coordinate typed as degrees, minutes and seconds through its mask: only digits and the two
// hemisphere letters are taken (upper-cased), Delete and Backspace are not, Ctrl+C and Ctrl+V
// copy and paste the whole text. Before each key and each paste the text is remembered, so a
// text the window refuses can be put back.
class EdtCoordenada : public QLineEdit {
    Q_OBJECT
public:
    EdtCoordenada(bool latitude, QWidget* parent);

    bool latitude() const { return latitude_; }
    // The empty mask: nothing typed.
    bool vazio() const;
    // Puts back the text remembered before the last key or paste.
    void desfaz();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool latitude_;
    QString anterior_;
};

}  // namespace kdv::trips

class TfrmAtualizaDadosDest : public TfrmCadBaseM1 {
    Q_OBJECT
    Q_PROPERTY(int CdPfj MEMBER CdPfj)
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
public:
    explicit TfrmAtualizaDadosDest(QWidget* owner = nullptr);

    int CdPfj = 0;  // the recipient
    int CdCli = 0;  // the customer whose recipient it is
    int CdViag = 0;
    int CdMonit = 0;
    bool FlNaoPermiteAlteracaoCoord = false;  // the customer keeps the coordinates
    bool PodeSalvar = false;
    QString DsObsAlteracao;  // the observation sent with the last save

    // Reads the cities and the recipient, and sets what the operator may change.
    Q_INVOKABLE void CarregaDestinatario();
    // The save: the database's recipient update, then the trip's document and its targets.
    // Acts only while the recipient is being edited; false when the update was not made.
    bool PostRegistro() override;

    void FormCreate() override;
    void pbSalvaClick() override;
    void pbRetornaClick() override;

    kdv::data::DataSet* qryCadastroPFJ;  // the recipient: QueryPri
    kdv::data::DataSet* qryCidades;
    kdv::controls::DBEdit* nrCGCCPF;
    kdv::controls::DBEdit* dsNome;
    QPlainTextEdit* mmObs;
    kdv::controls::DBEdit* dsRua;
    kdv::controls::DBEdit* nrRua;
    kdv::controls::DBEdit* dsComplRua;
    kdv::controls::DBEdit* dsBairro;
    kdv::controls::DBEdit* nrCEP;
    kdv::controls::DBLookupComboBox* cbCidade;
    kdv::trips::EdtCoordenada* EdtLat;
    kdv::trips::EdtCoordenada* EdtLong;
    kdv::controls::DBEdit* edVlLatCentro;
    kdv::controls::DBEdit* edVlLongCentro;
    kdv::controls::DBEdit* nrFone1;
    kdv::controls::DBEdit* nrFone2;
    kdv::controls::DBEdit* nrFax;
    kdv::controls::DBEdit* dsEmail;

protected:
    // The save replaces the base's post: no audit row.
    void QueryPriBeforePost() override {}

private:
    // The coordinate texts from the decimal values, when these hold a number.
    void mostraCoordenadas();
    void coordenadaMudou(kdv::trips::EdtCoordenada* edit);
    // The decimal coordinate of the field; false, after the message, when it holds none.
    bool leCoordenada(const char* campo, const QString& nome, double& valor);
    // A statement whose error is shown in a plain box and does not stop the save.
    void atualizaCopia(const QString& sql, const kdv::db::Params& params);

    bool preenchendo_ = false;  // the texts are being filled from the record
};
