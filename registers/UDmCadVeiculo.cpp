/*
 * Keeps a table of named SQL statements for the vehicle consultation and ties client data sets to
 * them. The constructor fills the table and nothing changes it afterwards. A caller gives liga a
 * data set and a provider name; liga finds the entry through provedor and passes connection,
 * statement, table and keys to the data layer. Vehicle, person and company codes enter as named
 * parameters, to be filled in after liga, while the vehicle search has its condition written into
 * the text by sqlConsulta.
 */
#include "registers/UDmCadVeiculo.h"

#include <stdexcept>

#include "platform/data/ProviderLink.h"

namespace {

// The vehicle with the names of its lookups; the level in upper case and the maintenance
// situation (9 when unknown) with its text.
const QString kColunasVeiculo = QStringLiteral(
    "SELECT v.cdVeic, v.cdEmpRastrea, v.cdEnderRastr, v.cdEmpRastrea2, v.cdEnderRastr2, "
    "v.nrFrota, v.cdPropVeic, v.nrPlaca, v.nrChassi, v.nrAnoFab, v.nrAnoMod, v.nrRenavam, "
    "v.nrCert, v.dtEmis, v.dtTransf, v.vlCapPeso, v.vlCapVol, v.vlOdometro, v.dsObs, "
    "v.flSitVeic, v.dtUltPesq, v.vlDiasExpir, v.CdOp, v.flNConf, v.dtIncl, v.dtAlter, "
    "UPPER(v.nrNivelSeg) AS nrNivelSeg, v.nrContaEmpRastr, v.nrContaEmpRastr2, "
    "v.nrVersaoFirmware, v.dsServidor, v.cdTpVeic, v.cdTipoCar, v.flTpRastGPRS, "
    "ISNULL(v.flSitManut, 9) AS flSitManut, "
    "UPPER(dbo.GetStrSitManutVeic(ISNULL(v.flSitManut, 9))) AS dsSitManut, "
    "v.cdEmpImobilizador, v.dsIdImobilizador, v.dsSite, v.dsUsuario, v.dsSenha, "
    "mo.dsModVeic, ma.dsMarcaVeic, co.dsCor, tc.dsTpComb, tv.dsTpVeic, car.dsTipoCar, "
    "dbo.RETORNADSNOMEPFJ(v.cdEmpRastrea) AS dsEmpRastrea, "
    "CASE WHEN ci.cdCid IS NULL THEN NULL ELSE CONCAT(ci.DSNOMECID, '/', uf.dsSiglaUF) END "
    "AS dsCidLicencia "
    "FROM VEICULO v (NOLOCK) "
    "LEFT JOIN ModeloVeic mo (NOLOCK) ON mo.cdModVeic = v.cdModVeic "
    "LEFT JOIN MarcaVeic ma (NOLOCK) ON ma.cdMarcaVeic = mo.cdMarcaVeic "
    "LEFT JOIN Cor co (NOLOCK) ON co.cdCor = v.cdCor "
    "LEFT JOIN TipoComb tc (NOLOCK) ON tc.cdTpComb = v.cdTpComb "
    "LEFT JOIN TipoVeic tv (NOLOCK) ON tv.cdTpVeic = v.cdTpVeic "
    "LEFT JOIN TipoCarroceria car (NOLOCK) ON car.cdTipoCar = v.cdTipoCar "
    "LEFT JOIN CIDADE ci (NOLOCK) ON ci.cdCid = v.CdCidLicencia "
    "LEFT JOIN estado uf (NOLOCK) ON uf.cdUF = ci.CDUF ");

// The accessory types active for the vehicle's type or for its body type.
const QString kTiposPermitidos = QStringLiteral(
    "SELECT va.cdTpAcess FROM VeicAcessorios va (NOLOCK) JOIN VEICULO v (NOLOCK) "
    "ON v.cdTpVeic = va.cdTpVeic WHERE v.cdVeic = :cdveic AND va.flAtivo = 1 "
    "UNION SELECT ca.cdTpAcess FROM TipoCarroceriaAcessorio ca (NOLOCK) JOIN VEICULO v (NOLOCK) "
    "ON v.cdTipoCar = ca.cdTipoCar WHERE v.cdVeic = :cdveic AND ca.flAtivo = 1");

}  // namespace

// The column text ends in a blank, so WHERE can follow directly. The condition goes in as it
// stands and must be a complete SQL expression on the joins' aliases. The lookups are left joins,
// so a vehicle without a colour or model still comes back, with null names.
QString TDmCadVeiculo::sqlConsulta(const QString& condicao) {
    return kColunasVeiculo + QStringLiteral("WHERE ") + condicao;
}

TDmCadVeiculo::TDmCadVeiculo(QObject* owner) : QObject(owner), Conn(QStringLiteral("AdoDbGeral")) {
    setObjectName(QStringLiteral("DmCadVeiculo"));
    // The -1 condition gives a data set its columns while matching just a vehicle coded -1, until
    // a statement built by sqlConsulta with a real condition takes its place.
    provedores_.insert(
        QStringLiteral("DSPConsulta"),
        {QStringLiteral("QryConsulta"), sqlConsulta(QStringLiteral("v.cdVeic = -1")), {}, {}});
    provedores_.insert(
        QStringLiteral("DSPConsultaProp"),
        {QStringLiteral("QryConsultaProp"),
         QStringLiteral(
             "SELECT p.CdPFJ, p.flTipoPessoa, p.nrCGCCPF, p.dsNome, p.dsRua, p.nrRua, "
             "p.dsComplRua, p.dsBairro, p.nrCEP, p.CdCid, p.nrDDD1, p.nrFone1, p.nrDDD2, "
             "p.nrFone2, p.nrDDDFax, p.nrFax, p.dsemail, p.dsObs, ci.DSNOMECID AS dsNomeCid, "
             "ci.CDUF AS cdUF FROM CADASTROPFJ p (NOLOCK) "
             "LEFT JOIN CIDADE ci (NOLOCK) ON ci.cdCid = p.CdCid WHERE p.CdPFJ = :cdpfj"),
         {},
         {}});
    // CONCAT reads null as an empty string, so without the CASE a person with no city would get
    // "/" as birthplace instead of null.
    provedores_.insert(
        QStringLiteral("DSPPf"),
        {QStringLiteral("QryPf"),
         QStringLiteral(
             "SELECT pf.CdPFJ, pf.nrIdent, pf.DtExped, pf.DtNasc, pf.dsPai, pf.dsMae, pf.CdCid, "
             "CASE WHEN ci.cdCid IS NULL THEN NULL ELSE CONCAT(ci.DSNOMECID, '/', "
             "uf.dsSiglaUF) END AS dsNaturalidade, oe.dsNomeCurto AS dsOrgaoEmissor "
             "FROM PF pf (NOLOCK) LEFT JOIN CIDADE ci (NOLOCK) ON ci.cdCid = pf.CdCid "
             "LEFT JOIN estado uf (NOLOCK) ON uf.cdUF = ci.CDUF "
             "LEFT JOIN orgaoemisrg oe (NOLOCK) ON oe.cdOrgaEmisRG = pf.cdOrgaEmisRG "
             "WHERE pf.CdPFJ = :cdpfj"),
         {},
         {}});
    // :cdveic stands three times in the finished statement, once here and once in each half of
    // kTiposPermitidos, for the same vehicle. An accessory whose type is no longer active for the
    // vehicle is left out of the result but stays in the table. This is the one entry with a table
    // and keys: vehicle and accessory type together identify the row to change.
    provedores_.insert(QStringLiteral("dspQueryAcessVeic"),
                       {QStringLiteral("QueryAcessVeic"),
                        QStringLiteral("SELECT a.cdveic, a.cdtpacess, a.vlAcessVeic, a.dtIncl, "
                                       "a.dtAlter, a.CdOp FROM acessveic a (NOLOCK) "
                                       "WHERE a.cdveic = :cdveic AND a.cdtpacess IN (") +
                            kTiposPermitidos + QStringLiteral(")"),
                        QStringLiteral("acessveic"),
                        {QStringLiteral("cdveic"), QStringLiteral("cdtpacess")}});
    // Uses the same subquery as the accessory rows, so the list offers just the types those rows
    // can have.
    provedores_.insert(QStringLiteral("dspQueryLupAcess"),
                       {QStringLiteral("QueryLupAcess"),
                        QStringLiteral("SELECT t.cdTpAcess, t.dsTpAcess FROM TipoAcessorio t "
                                       "(NOLOCK) WHERE t.cdTpAcess IN (") +
                            kTiposPermitidos + QStringLiteral(") ORDER BY t.dsTpAcess"),
                        {},
                        {}});
    provedores_.insert(
        QStringLiteral("dspQueryEmpRast"),
        {QStringLiteral("QueryEmpRast"),
         QStringLiteral("SELECT c.CdPFJ AS cdEmpRastrea, c.dsNome FROM CADASTROPFJ c (NOLOCK) "
                        "JOIN EmpRastreamento e (NOLOCK) ON e.CdEmpRastrea = c.CdPFJ "
                        "ORDER BY c.dsNome"),
         {},
         {}});
    // The level is in upper case as in the vehicle statement, so the two match even when letter
    // case counts. A level "b" described as "Alto" gives the key "B" and the text "Alto - b".
    provedores_.insert(
        QStringLiteral("dspQueryNivSeg"),
        {QStringLiteral("QueryNivSeg"),
         QStringLiteral("SELECT UPPER(nrNivelSeg) AS nrNivelSeg, CONCAT(dsNivelSeg, ' - ', "
                        "nrNivelSeg) AS dsNivel FROM NivelSeg (NOLOCK) "
                        "WHERE cdEmpRastrea = :cdemprastrea ORDER BY nrNivelSeg"),
         {},
         {}});
}

// The pointer leads into the hash, so it lasts no longer than this object and must not be freed.
// Letter case counts: "dspConsulta" gives null.
const TDmCadVeiculo::Provedor* TDmCadVeiculo::provedor(const QString& nome) const {
    const auto it = provedores_.constFind(nome);
    return it == provedores_.cend() ? nullptr : &it.value();
}

void TDmCadVeiculo::liga(kdv::data::DataSet& cds, const QString& nomeProvedor) const {
    const Provedor* p = provedor(nomeProvedor);
    // An unknown name stops here, before the data set is touched.
    if (!p)
        throw std::invalid_argument("provedor desconhecido: " + nomeProvedor.toStdString());
    kdv::data::linkToProvider(cds, Conn, p->sql, p->tabela, p->chaves);
}
