#pragma once
// A fresh database for the trip windows: operator 7 of user group 1, which sees customers 101
// and 102; customer 103 is group 2's only. Persons 1 and 2 are drivers (JOAO, MARIA), 3 a person
// without trips, 50 a carrier, 211 a tracking company; cities 1 CAMPINAS/SP and 2 SANTOS/SP;
// routes 1 (type 1) and 2 (type 2); products CARNES, CEREAIS, BEBIDAS. Trips are added by the
// tests.

#include <QList>
#include <QPointer>
#include <QVariantHash>
#include <memory>

#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

class QTemporaryDir;
class TfrmConsAutEmb;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::test {

constexpr int kOperador = 7;

// The demo installation built in the folder, the embedded procedures registered and the
// program's "db" on the demo's business database, as operator 1; false, erro saying why, when
// the installation could not be built.
bool ConectaDemo(const QTemporaryDir& pasta, QString* erro);
inline const QString kCpf1 = QStringLiteral("12345678909");
inline const QString kCpf2 = QStringLiteral("23456789173");

class ViagensFixture {
public:
    ViagensFixture();
    ~ViagensFixture();

    TempInstallation inst;
    FreshDatabase db;
    ScriptedMessages caixas;
    ScriptedModalRunner modal;

    // A trip of customer 101, new, with the given columns over that.
    void viagem(int cdViag, const QVariantHash& colunas = {}) const;
    // The rows of a statement, each as its values joined by "|"; a NULL reads as nulo.
    QStringList linhas(const QString& sql, const db::Params& params = {},
                       const QString& nulo = {}) const;
    // A row of the table with the given columns.
    void insere(const QString& tabela, const QVariantHash& colunas) const;
    // A row whose columns give the table's identity column its value, under IDENTITY_INSERT.
    void insereComIdentidade(const QString& tabela, const QVariantHash& colunas) const;
    // A grid's rows as shown, each as its cells joined by "|".
    static QStringList linhasGrade(const controls::DBGrid* g);
    // The consult as the main window leaves it: created, module code 20.
    TfrmConsAutEmb* abre();
    TfrmConsAutEmb* janela() const { return janela_; }

    // The list's trips in their order.
    static QList<int> listadas(const TfrmConsAutEmb& w);
    // Picks the customer after loading the list ("Ativos" ticked).
    static void escolheCliente(TfrmConsAutEmb& w, int cdCli);
    // The period fields as the operator types them ("dd/mm/yyyy hh:nn:ss").
    static void periodo(TfrmConsAutEmb& w, const QString& inicio, const QString& fim);

private:
    QPointer<TfrmConsAutEmb> janela_;
};

}  // namespace kdv::test
