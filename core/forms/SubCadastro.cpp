#include "core/forms/SubCadastro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/UBuscaID.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/Values.h"

namespace kdv::forms {

using data::DataSet;
using data::DataSetState;

namespace {

QPushButton* botao(QWidget* pai, const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

}  // namespace

SubCadastro::SubCadastro(DescricaoSubCadastro descricao, QWidget* pai,
                         std::function<int()> operador)
    : QObject(pai), descricao_(std::move(descricao)), operador_(std::move(operador)) {
    const QString& nome = descricao_.nome;
    dados_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    dados_->setObjectName(QStringLiteral("q") + nome);
    dados_->setCachedUpdates(true);
    dados_->updateStatements().setInsertSql(descricao_.insert);
    dados_->updateStatements().setModifySql(descricao_.update);
    dados_->updateStatements().setDeleteSql(descricao_.exclusao);
    connect(dados_, &DataSet::beforePost, this, [this] { antesDoPost(); });
    for (const ListaEscolha& e : descricao_.escolhas) {
        auto* lista = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        lista->setObjectName(QStringLiteral("q") + nome + e.nome);
        escolhas_.append({e.nome, lista});
    }

    painel_ = new QWidget(pai);
    painel_->setObjectName(QStringLiteral("pn") + nome);
    if (!pai->layout())
        new QVBoxLayout(pai);
    pai->layout()->addWidget(painel_);
    corpo_ = new QVBoxLayout(painel_);
    corpo_->setContentsMargins(0, 0, 0, 0);
    auto* linha = new QHBoxLayout;
    corpo_->addLayout(linha, 1);
    grade_ = new controls::DBGrid(painel_);
    grade_->setObjectName(QStringLiteral("gr") + nome);
    grade_->setDataSet(dados_);
    linha->addWidget(grade_, 1);
    auto* botoes = new QVBoxLayout;
    pbAdiciona_ = botao(painel_, QStringLiteral("+"), QStringLiteral("pbAdiciona") + nome);
    pbRemove_ = botao(painel_, QStringLiteral("-"), QStringLiteral("pbRemove") + nome);
    botoes->addWidget(pbAdiciona_);
    botoes->addWidget(pbRemove_);
    botoes->addStretch();
    linha->addLayout(botoes);
    connect(pbAdiciona_, &QPushButton::clicked, this, [this] { adiciona(); });
    connect(pbRemove_, &QPushButton::clicked, this, [this] { remove(); });

    QList<controls::GridColumn> colunas;
    for (const ColunaSubCadastro& c : descricao_.colunas) {
        controls::GridColumn g;
        g.fieldName = c.campo;
        g.title = c.titulo;
        const QString chavePai = descricao_.chavePai;
        g.editable = [soEmNovas = c.soEmNovas, chavePai](const data::RecordView& r) {
            return !soEmNovas || r.value(chavePai).isNull();
        };
        if (c.calculada)
            g.calculated = [f = c.calculada](const data::RecordView& r) {
                return data::displayText(f(r));
            };
        if (c.somenteLeitura || c.calculada)
            g.editable = [](const data::RecordView&) { return false; };
        g.background = [this](const data::RecordView& r) { return fundo ? fundo(r) : QColor(); };
        g.foreground = [this](const data::RecordView& r) { return letra ? letra(r) : QColor(); };
        if (!c.escolha.isEmpty()) {
            for (const ListaEscolha& e : descricao_.escolhas)
                if (e.nome == c.escolha)
                    g.lookup = {escolha(e.nome), e.chave, e.texto};
            if (!c.mostra.isEmpty())
                g.calculated = [mostra = c.mostra](const data::RecordView& r) {
                    return data::displayText(r.value(mostra));
                };
            g.assign = [this, c](data::Field& campo, const QString& valor) {
                return escolhe(c, campo, valor);
            };
        }
        colunas.append(g);
    }
    grade_->dataModel()->setColumns(colunas);
    grade_->setEditable(true);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void SubCadastro::antesDoPost() {
    if (antesDePostar)
        antesDePostar();
    if (!descricao_.contador.isEmpty() && dados_->state() == DataSetState::Insert) {
        data::Field& chave = dados_->fieldByName(descricao_.chave);
        if (chave.isNull()) {
            const int cd = lib::BuscaID(QStringLiteral("CONTADOR"), descricao_.contador);
            if (cd < 1)
                throw data::Abort();
            chave.setValue(cd);
        }
    }
    if (descricao_.carimbos.algum())
        Carimba(*dados_, descricao_.carimbos, operador_ ? operador_() : 0);
}

DataSet* SubCadastro::escolha(const QString& nome) const {
    for (const auto& [n, ds] : escolhas_)
        if (n == nome)
            return ds;
    return nullptr;
}

void SubCadastro::abre(const QVariant& pai) {
    abre(db::Params{{QStringLiteral("PAI"), pai}});
}

void SubCadastro::abre(const db::Params& params) {
    dados_->cancelUpdates();
    kdv::SelectSQL(*dados_, descricao_.select, params);
}

void SubCadastro::abreEscolhas() {
    for (const ListaEscolha& e : descricao_.escolhas)
        if (!e.sql.contains(QLatin1Char(':')))
            abreEscolha(e.nome);
}

void SubCadastro::abreEscolha(const QString& nome, const db::Params& params) {
    for (const ListaEscolha& e : descricao_.escolhas)
        if (e.nome == nome)
            kdv::SelectSQL(*escolha(nome), e.sql, params);
    grade_->viewport()->update();
}

int SubCadastro::linhaDaEscolha(const QString& nome, const QVariant& valor) const {
    const DataSet* lista = escolha(nome);
    for (const ListaEscolha& e : descricao_.escolhas) {
        if (e.nome != nome || !lista || !lista->isActive())
            continue;
        const data::Field* chave = lista->findField(e.chave);
        for (int r = 0; chave && r < lista->rowCount(); ++r)
            if (data::compareValues(lista->valueAt(r, chave->index()), valor) == 0)
                return r;
    }
    return -1;
}

bool SubCadastro::escolhe(const ColunaSubCadastro& coluna, data::Field& campo,
                          const QString& texto) {
    const QVariant valor = texto.isEmpty() ? QVariant() : campo.convert(texto);
    if (aceita && !aceita(coluna.campo, valor))
        return false;
    campo.setValue(valor);
    const int linha = linhaDaEscolha(coluna.escolha, valor);
    const DataSet* lista = escolha(coluna.escolha);
    for (const auto& [daLista, daLinha] : coluna.copia) {
        const data::Field* origem = lista ? lista->findField(daLista) : nullptr;
        dados_->fieldByName(daLinha).setValue(
            linha >= 0 && origem ? lista->valueAt(linha, origem->index()) : QVariant());
    }
    if (coluna.postaAoEscolher)
        dados_->post();
    return true;
}

void SubCadastro::adiciona() {
    if (!dados_->isActive() || (podeAdiciona && !podeAdiciona()))
        return;
    try {
        dados_->append();
    } catch (const std::exception& e) {
        controls::showControlError(e);
        return;
    }
    grade_->setFocus();
    grade_->setCurrentIndex(grade_->model()->index(dados_->recNo() - 1, 0));
}

void SubCadastro::remove() {
    if (!dados_->isActive() || dados_->rowCount() == 0)
        return;
    try {
        if (dados_->state() == DataSetState::Insert)
            dados_->cancel();
        else
            dados_->deleteRecord();
    } catch (const std::exception& e) {
        controls::showControlError(e);
    }
}

void SubCadastro::prepara(const QVariant& chave) {
    if (!dados_->isActive())
        return;
    dados_->checkBrowseMode();
    const QString& numeracao = descricao_.numeracao;
    qint64 numero = 0;
    if (!numeracao.isEmpty())
        for (dados_->first(); !dados_->eof(); dados_->next())
            numero = std::max(numero, dados_->fieldByName(numeracao).asInteger());
    QList<std::pair<QString, QVariant>> valores = descricao_.fixos;
    if (!descricao_.chavePai.isEmpty())
        valores.prepend({descricao_.chavePai, chave});
    if (!numeracao.isEmpty())
        valores.append({numeracao, QVariant()});
    for (dados_->first(); !dados_->eof(); dados_->next())
        for (const auto& [campo, valor] : valores) {
            data::Field& f = dados_->fieldByName(campo);
            if (!f.isNull())
                continue;
            dados_->edit();
            f.setValue(campo == numeracao ? QVariant(++numero) : valor);
            dados_->post();
        }
}

}  // namespace kdv::forms
