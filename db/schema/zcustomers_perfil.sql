-- The driving profile of a customer: its speeds with and without rain, loaded and empty, the ten
-- driving-time alerts (time in minutes, alert, alert already written off, non-conformity,
-- non-conformity already written off, non-conformity type), its speed limits per vehicle type
-- (rows of ControleVelTipoVeic without a rule) and the history of every change of the profile row,
-- which the database writes.

ALTER TABLE PerfilConducaoCli ADD dsPerfilConducaoCli CHAR(50) NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMaxSemChuva INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMaxSemChuvaVazio INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMinSemChuva INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMinSemChuvaVazio INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMaxComChuva INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMaxComChuvaVazio INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMinComChuva INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlVelocMinComChuvaVazio INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoDirecao INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoDescanso INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoAlimentacao INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoMinDescanso INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoMaxPernoite INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoPosExcessoDirecao INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoPosExcessoPernoite INT NULL;
ALTER TABLE PerfilConducaoCli ADD vlTempoPosExcessoJornada INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaDirecao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaDirecaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfDirecao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfDirecaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfDirecao INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoDirecao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoDirecaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoDirecao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoDirecaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfPosExcessoDirecao INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaDescanso SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaDescansoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfDescanso SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfDescansoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfDescanso INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaAlimentacao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaAlimentacaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfAlimentacao SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfAlimentacaoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfAlimentacao INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMaxPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMaxPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMaxPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMaxPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfMaxPernoite INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfPosExcessoPernoite INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMinPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMinPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMinPernoite SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMinPernoiteBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfMinPernoite INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaJornadaTrabalho SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaJornadaTrabalhoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfJornadaTrabalho SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfJornadaTrabalhoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfJornadaTrabalho INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoJornada SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaPosExcessoJornadaBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoJornada SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfPosExcessoJornadaBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfPosExcessoJornada INT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMinDescanso SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraAlertaMinDescansoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMinDescanso SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD flGeraNConfMinDescansoBaixado SMALLINT NULL;
ALTER TABLE PerfilConducaoCli ADD cdTpNconfMinDescanso INT NULL;
ALTER TABLE PerfilConducaoCli ADD cdRestrCaracter INT NULL;

-- Characteristic restrictions a profile may point at.
CREATE TABLE restricaocaracteristica (
    cdRestrCaracter INT NOT NULL PRIMARY KEY,
    dsRestrCaracter VARCHAR(50) NULL
);

-- The speed limits of a driving profile: rows with the profile and no rule nor operation.
ALTER TABLE ControleVelTipoVeic ADD CDPERFILCONDUCAOCLI INT NULL;
ALTER TABLE ControleVelTipoVeic ADD cdOpIncl INT NULL;
ALTER TABLE ControleVelTipoVeic ADD cdOpAlter INT NULL;
CREATE INDEX IX_CONTROLEVELTIPOVEIC_PERFIL ON ControleVelTipoVeic (CDPERFILCONDUCAOCLI, FLATIVO);

-- One row per changed column of a profile row: the column, its value before and after, who
-- changed it (the row's last operator), the action and when.
CREATE TABLE HistPerfilConducaoCli (
    cdHistPerfilConducaoCli INT IDENTITY(1,1) PRIMARY KEY,
    cdPerfilConducaoCli INT NOT NULL,
    dsParametro VARCHAR(60) NULL,
    dsValorAnterior VARCHAR(60) NULL,
    dsValorNovo VARCHAR(60) NULL,
    cdOp INT NULL,
    dsAcao VARCHAR(20) NULL,
    dtAcao DATETIME NULL
);
CREATE INDEX IX_HISTPERFILCONDUCAOCLI_PERFIL ON HistPerfilConducaoCli (cdPerfilConducaoCli);
GO
-- The history triggers are the embedded engine's own text (the schema loader runs them as
-- written); the server's database has its own.
CREATE TRIGGER trHistPerfilConducaoCliIncl AFTER INSERT ON PerfilConducaoCli FOR EACH ROW
BEGIN
    INSERT INTO HistPerfilConducaoCli (cdPerfilConducaoCli, dsParametro, dsValorAnterior,
                                       dsValorNovo, cdOp, dsAcao, dtAcao)
    SELECT NEW.cdPerfilConducaoCli, p, a, n, COALESCE(NEW.cdOpIncl, NEW.cdOpAlter), 'INCLUSÃO', GETDATE() FROM (
        SELECT 'dsPerfilConducaoCli' AS p, NULL AS a, NEW.dsPerfilConducaoCli AS n
        UNION ALL
        SELECT 'cdCli' AS p, NULL AS a, NEW.cdCli AS n
        UNION ALL
        SELECT 'vlVelocMaxSemChuva' AS p, NULL AS a, NEW.vlVelocMaxSemChuva AS n
        UNION ALL
        SELECT 'vlVelocMaxSemChuvaVazio' AS p, NULL AS a, NEW.vlVelocMaxSemChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMinSemChuva' AS p, NULL AS a, NEW.vlVelocMinSemChuva AS n
        UNION ALL
        SELECT 'vlVelocMinSemChuvaVazio' AS p, NULL AS a, NEW.vlVelocMinSemChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMaxComChuva' AS p, NULL AS a, NEW.vlVelocMaxComChuva AS n
        UNION ALL
        SELECT 'vlVelocMaxComChuvaVazio' AS p, NULL AS a, NEW.vlVelocMaxComChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMinComChuva' AS p, NULL AS a, NEW.vlVelocMinComChuva AS n
        UNION ALL
        SELECT 'vlVelocMinComChuvaVazio' AS p, NULL AS a, NEW.vlVelocMinComChuvaVazio AS n
        UNION ALL
        SELECT 'vlJornadaTrabalho' AS p, NULL AS a, NEW.vlJornadaTrabalho AS n
        UNION ALL
        SELECT 'vlTempoMinPernoite' AS p, NULL AS a, NEW.vlTempoMinPernoite AS n
        UNION ALL
        SELECT 'vlTempoDirecao' AS p, NULL AS a, NEW.vlTempoDirecao AS n
        UNION ALL
        SELECT 'vlTempoDescanso' AS p, NULL AS a, NEW.vlTempoDescanso AS n
        UNION ALL
        SELECT 'vlTempoAlimentacao' AS p, NULL AS a, NEW.vlTempoAlimentacao AS n
        UNION ALL
        SELECT 'vlTempoMinDescanso' AS p, NULL AS a, NEW.vlTempoMinDescanso AS n
        UNION ALL
        SELECT 'vlTempoMaxPernoite' AS p, NULL AS a, NEW.vlTempoMaxPernoite AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoDirecao' AS p, NULL AS a, NEW.vlTempoPosExcessoDirecao AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoPernoite' AS p, NULL AS a, NEW.vlTempoPosExcessoPernoite AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoJornada' AS p, NULL AS a, NEW.vlTempoPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaDirecao' AS p, NULL AS a, NEW.flGeraAlertaDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaDirecaoBaixado' AS p, NULL AS a, NEW.flGeraAlertaDirecaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfDirecao' AS p, NULL AS a, NEW.flGeraNConfDirecao AS n
        UNION ALL
        SELECT 'flGeraNConfDirecaoBaixado' AS p, NULL AS a, NEW.flGeraNConfDirecaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfDirecao' AS p, NULL AS a, NEW.cdTpNconfDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoDirecao' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoDirecaoBaixado' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoDirecaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoDirecao' AS p, NULL AS a, NEW.flGeraNConfPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoDirecaoBaixado' AS p, NULL AS a, NEW.flGeraNConfPosExcessoDirecaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoDirecao' AS p, NULL AS a, NEW.cdTpNconfPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaDescanso' AS p, NULL AS a, NEW.flGeraAlertaDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaDescansoBaixado' AS p, NULL AS a, NEW.flGeraAlertaDescansoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfDescanso' AS p, NULL AS a, NEW.flGeraNConfDescanso AS n
        UNION ALL
        SELECT 'flGeraNConfDescansoBaixado' AS p, NULL AS a, NEW.flGeraNConfDescansoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfDescanso' AS p, NULL AS a, NEW.cdTpNconfDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaAlimentacao' AS p, NULL AS a, NEW.flGeraAlertaAlimentacao AS n
        UNION ALL
        SELECT 'flGeraAlertaAlimentacaoBaixado' AS p, NULL AS a, NEW.flGeraAlertaAlimentacaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfAlimentacao' AS p, NULL AS a, NEW.flGeraNConfAlimentacao AS n
        UNION ALL
        SELECT 'flGeraNConfAlimentacaoBaixado' AS p, NULL AS a, NEW.flGeraNConfAlimentacaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfAlimentacao' AS p, NULL AS a, NEW.cdTpNconfAlimentacao AS n
        UNION ALL
        SELECT 'flGeraAlertaMaxPernoite' AS p, NULL AS a, NEW.flGeraAlertaMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMaxPernoiteBaixado' AS p, NULL AS a, NEW.flGeraAlertaMaxPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMaxPernoite' AS p, NULL AS a, NEW.flGeraNConfMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfMaxPernoiteBaixado' AS p, NULL AS a, NEW.flGeraNConfMaxPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMaxPernoite' AS p, NULL AS a, NEW.cdTpNconfMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoPernoite' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoPernoiteBaixado' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoPernoite' AS p, NULL AS a, NEW.flGeraNConfPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoPernoiteBaixado' AS p, NULL AS a, NEW.flGeraNConfPosExcessoPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoPernoite' AS p, NULL AS a, NEW.cdTpNconfPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMinPernoite' AS p, NULL AS a, NEW.flGeraAlertaMinPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMinPernoiteBaixado' AS p, NULL AS a, NEW.flGeraAlertaMinPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMinPernoite' AS p, NULL AS a, NEW.flGeraNConfMinPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfMinPernoiteBaixado' AS p, NULL AS a, NEW.flGeraNConfMinPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMinPernoite' AS p, NULL AS a, NEW.cdTpNconfMinPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaJornadaTrabalho' AS p, NULL AS a, NEW.flGeraAlertaJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraAlertaJornadaTrabalhoBaixado' AS p, NULL AS a, NEW.flGeraAlertaJornadaTrabalhoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfJornadaTrabalho' AS p, NULL AS a, NEW.flGeraNConfJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraNConfJornadaTrabalhoBaixado' AS p, NULL AS a, NEW.flGeraNConfJornadaTrabalhoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfJornadaTrabalho' AS p, NULL AS a, NEW.cdTpNconfJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoJornada' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoJornadaBaixado' AS p, NULL AS a, NEW.flGeraAlertaPosExcessoJornadaBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoJornada' AS p, NULL AS a, NEW.flGeraNConfPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoJornadaBaixado' AS p, NULL AS a, NEW.flGeraNConfPosExcessoJornadaBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoJornada' AS p, NULL AS a, NEW.cdTpNconfPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaMinDescanso' AS p, NULL AS a, NEW.flGeraAlertaMinDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaMinDescansoBaixado' AS p, NULL AS a, NEW.flGeraAlertaMinDescansoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMinDescanso' AS p, NULL AS a, NEW.flGeraNConfMinDescanso AS n
        UNION ALL
        SELECT 'flGeraNConfMinDescansoBaixado' AS p, NULL AS a, NEW.flGeraNConfMinDescansoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMinDescanso' AS p, NULL AS a, NEW.cdTpNconfMinDescanso AS n
        UNION ALL
        SELECT 'cdRestrCaracter' AS p, NULL AS a, NEW.cdRestrCaracter AS n
    ) WHERE a IS NOT n;
END;
GO
CREATE TRIGGER trHistPerfilConducaoCliAlt AFTER UPDATE ON PerfilConducaoCli FOR EACH ROW
BEGIN
    INSERT INTO HistPerfilConducaoCli (cdPerfilConducaoCli, dsParametro, dsValorAnterior,
                                       dsValorNovo, cdOp, dsAcao, dtAcao)
    SELECT NEW.cdPerfilConducaoCli, p, a, n, NEW.cdOpAlter, 'ALTERAÇÃO', GETDATE() FROM (
        SELECT 'dsPerfilConducaoCli' AS p, OLD.dsPerfilConducaoCli AS a, NEW.dsPerfilConducaoCli AS n
        UNION ALL
        SELECT 'cdCli' AS p, OLD.cdCli AS a, NEW.cdCli AS n
        UNION ALL
        SELECT 'vlVelocMaxSemChuva' AS p, OLD.vlVelocMaxSemChuva AS a, NEW.vlVelocMaxSemChuva AS n
        UNION ALL
        SELECT 'vlVelocMaxSemChuvaVazio' AS p, OLD.vlVelocMaxSemChuvaVazio AS a, NEW.vlVelocMaxSemChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMinSemChuva' AS p, OLD.vlVelocMinSemChuva AS a, NEW.vlVelocMinSemChuva AS n
        UNION ALL
        SELECT 'vlVelocMinSemChuvaVazio' AS p, OLD.vlVelocMinSemChuvaVazio AS a, NEW.vlVelocMinSemChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMaxComChuva' AS p, OLD.vlVelocMaxComChuva AS a, NEW.vlVelocMaxComChuva AS n
        UNION ALL
        SELECT 'vlVelocMaxComChuvaVazio' AS p, OLD.vlVelocMaxComChuvaVazio AS a, NEW.vlVelocMaxComChuvaVazio AS n
        UNION ALL
        SELECT 'vlVelocMinComChuva' AS p, OLD.vlVelocMinComChuva AS a, NEW.vlVelocMinComChuva AS n
        UNION ALL
        SELECT 'vlVelocMinComChuvaVazio' AS p, OLD.vlVelocMinComChuvaVazio AS a, NEW.vlVelocMinComChuvaVazio AS n
        UNION ALL
        SELECT 'vlJornadaTrabalho' AS p, OLD.vlJornadaTrabalho AS a, NEW.vlJornadaTrabalho AS n
        UNION ALL
        SELECT 'vlTempoMinPernoite' AS p, OLD.vlTempoMinPernoite AS a, NEW.vlTempoMinPernoite AS n
        UNION ALL
        SELECT 'vlTempoDirecao' AS p, OLD.vlTempoDirecao AS a, NEW.vlTempoDirecao AS n
        UNION ALL
        SELECT 'vlTempoDescanso' AS p, OLD.vlTempoDescanso AS a, NEW.vlTempoDescanso AS n
        UNION ALL
        SELECT 'vlTempoAlimentacao' AS p, OLD.vlTempoAlimentacao AS a, NEW.vlTempoAlimentacao AS n
        UNION ALL
        SELECT 'vlTempoMinDescanso' AS p, OLD.vlTempoMinDescanso AS a, NEW.vlTempoMinDescanso AS n
        UNION ALL
        SELECT 'vlTempoMaxPernoite' AS p, OLD.vlTempoMaxPernoite AS a, NEW.vlTempoMaxPernoite AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoDirecao' AS p, OLD.vlTempoPosExcessoDirecao AS a, NEW.vlTempoPosExcessoDirecao AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoPernoite' AS p, OLD.vlTempoPosExcessoPernoite AS a, NEW.vlTempoPosExcessoPernoite AS n
        UNION ALL
        SELECT 'vlTempoPosExcessoJornada' AS p, OLD.vlTempoPosExcessoJornada AS a, NEW.vlTempoPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaDirecao' AS p, OLD.flGeraAlertaDirecao AS a, NEW.flGeraAlertaDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaDirecaoBaixado' AS p, OLD.flGeraAlertaDirecaoBaixado AS a, NEW.flGeraAlertaDirecaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfDirecao' AS p, OLD.flGeraNConfDirecao AS a, NEW.flGeraNConfDirecao AS n
        UNION ALL
        SELECT 'flGeraNConfDirecaoBaixado' AS p, OLD.flGeraNConfDirecaoBaixado AS a, NEW.flGeraNConfDirecaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfDirecao' AS p, OLD.cdTpNconfDirecao AS a, NEW.cdTpNconfDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoDirecao' AS p, OLD.flGeraAlertaPosExcessoDirecao AS a, NEW.flGeraAlertaPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoDirecaoBaixado' AS p, OLD.flGeraAlertaPosExcessoDirecaoBaixado AS a, NEW.flGeraAlertaPosExcessoDirecaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoDirecao' AS p, OLD.flGeraNConfPosExcessoDirecao AS a, NEW.flGeraNConfPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoDirecaoBaixado' AS p, OLD.flGeraNConfPosExcessoDirecaoBaixado AS a, NEW.flGeraNConfPosExcessoDirecaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoDirecao' AS p, OLD.cdTpNconfPosExcessoDirecao AS a, NEW.cdTpNconfPosExcessoDirecao AS n
        UNION ALL
        SELECT 'flGeraAlertaDescanso' AS p, OLD.flGeraAlertaDescanso AS a, NEW.flGeraAlertaDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaDescansoBaixado' AS p, OLD.flGeraAlertaDescansoBaixado AS a, NEW.flGeraAlertaDescansoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfDescanso' AS p, OLD.flGeraNConfDescanso AS a, NEW.flGeraNConfDescanso AS n
        UNION ALL
        SELECT 'flGeraNConfDescansoBaixado' AS p, OLD.flGeraNConfDescansoBaixado AS a, NEW.flGeraNConfDescansoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfDescanso' AS p, OLD.cdTpNconfDescanso AS a, NEW.cdTpNconfDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaAlimentacao' AS p, OLD.flGeraAlertaAlimentacao AS a, NEW.flGeraAlertaAlimentacao AS n
        UNION ALL
        SELECT 'flGeraAlertaAlimentacaoBaixado' AS p, OLD.flGeraAlertaAlimentacaoBaixado AS a, NEW.flGeraAlertaAlimentacaoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfAlimentacao' AS p, OLD.flGeraNConfAlimentacao AS a, NEW.flGeraNConfAlimentacao AS n
        UNION ALL
        SELECT 'flGeraNConfAlimentacaoBaixado' AS p, OLD.flGeraNConfAlimentacaoBaixado AS a, NEW.flGeraNConfAlimentacaoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfAlimentacao' AS p, OLD.cdTpNconfAlimentacao AS a, NEW.cdTpNconfAlimentacao AS n
        UNION ALL
        SELECT 'flGeraAlertaMaxPernoite' AS p, OLD.flGeraAlertaMaxPernoite AS a, NEW.flGeraAlertaMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMaxPernoiteBaixado' AS p, OLD.flGeraAlertaMaxPernoiteBaixado AS a, NEW.flGeraAlertaMaxPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMaxPernoite' AS p, OLD.flGeraNConfMaxPernoite AS a, NEW.flGeraNConfMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfMaxPernoiteBaixado' AS p, OLD.flGeraNConfMaxPernoiteBaixado AS a, NEW.flGeraNConfMaxPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMaxPernoite' AS p, OLD.cdTpNconfMaxPernoite AS a, NEW.cdTpNconfMaxPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoPernoite' AS p, OLD.flGeraAlertaPosExcessoPernoite AS a, NEW.flGeraAlertaPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoPernoiteBaixado' AS p, OLD.flGeraAlertaPosExcessoPernoiteBaixado AS a, NEW.flGeraAlertaPosExcessoPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoPernoite' AS p, OLD.flGeraNConfPosExcessoPernoite AS a, NEW.flGeraNConfPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoPernoiteBaixado' AS p, OLD.flGeraNConfPosExcessoPernoiteBaixado AS a, NEW.flGeraNConfPosExcessoPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoPernoite' AS p, OLD.cdTpNconfPosExcessoPernoite AS a, NEW.cdTpNconfPosExcessoPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMinPernoite' AS p, OLD.flGeraAlertaMinPernoite AS a, NEW.flGeraAlertaMinPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaMinPernoiteBaixado' AS p, OLD.flGeraAlertaMinPernoiteBaixado AS a, NEW.flGeraAlertaMinPernoiteBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMinPernoite' AS p, OLD.flGeraNConfMinPernoite AS a, NEW.flGeraNConfMinPernoite AS n
        UNION ALL
        SELECT 'flGeraNConfMinPernoiteBaixado' AS p, OLD.flGeraNConfMinPernoiteBaixado AS a, NEW.flGeraNConfMinPernoiteBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMinPernoite' AS p, OLD.cdTpNconfMinPernoite AS a, NEW.cdTpNconfMinPernoite AS n
        UNION ALL
        SELECT 'flGeraAlertaJornadaTrabalho' AS p, OLD.flGeraAlertaJornadaTrabalho AS a, NEW.flGeraAlertaJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraAlertaJornadaTrabalhoBaixado' AS p, OLD.flGeraAlertaJornadaTrabalhoBaixado AS a, NEW.flGeraAlertaJornadaTrabalhoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfJornadaTrabalho' AS p, OLD.flGeraNConfJornadaTrabalho AS a, NEW.flGeraNConfJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraNConfJornadaTrabalhoBaixado' AS p, OLD.flGeraNConfJornadaTrabalhoBaixado AS a, NEW.flGeraNConfJornadaTrabalhoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfJornadaTrabalho' AS p, OLD.cdTpNconfJornadaTrabalho AS a, NEW.cdTpNconfJornadaTrabalho AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoJornada' AS p, OLD.flGeraAlertaPosExcessoJornada AS a, NEW.flGeraAlertaPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaPosExcessoJornadaBaixado' AS p, OLD.flGeraAlertaPosExcessoJornadaBaixado AS a, NEW.flGeraAlertaPosExcessoJornadaBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoJornada' AS p, OLD.flGeraNConfPosExcessoJornada AS a, NEW.flGeraNConfPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraNConfPosExcessoJornadaBaixado' AS p, OLD.flGeraNConfPosExcessoJornadaBaixado AS a, NEW.flGeraNConfPosExcessoJornadaBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfPosExcessoJornada' AS p, OLD.cdTpNconfPosExcessoJornada AS a, NEW.cdTpNconfPosExcessoJornada AS n
        UNION ALL
        SELECT 'flGeraAlertaMinDescanso' AS p, OLD.flGeraAlertaMinDescanso AS a, NEW.flGeraAlertaMinDescanso AS n
        UNION ALL
        SELECT 'flGeraAlertaMinDescansoBaixado' AS p, OLD.flGeraAlertaMinDescansoBaixado AS a, NEW.flGeraAlertaMinDescansoBaixado AS n
        UNION ALL
        SELECT 'flGeraNConfMinDescanso' AS p, OLD.flGeraNConfMinDescanso AS a, NEW.flGeraNConfMinDescanso AS n
        UNION ALL
        SELECT 'flGeraNConfMinDescansoBaixado' AS p, OLD.flGeraNConfMinDescansoBaixado AS a, NEW.flGeraNConfMinDescansoBaixado AS n
        UNION ALL
        SELECT 'cdTpNconfMinDescanso' AS p, OLD.cdTpNconfMinDescanso AS a, NEW.cdTpNconfMinDescanso AS n
        UNION ALL
        SELECT 'cdRestrCaracter' AS p, OLD.cdRestrCaracter AS a, NEW.cdRestrCaracter AS n
    ) WHERE a IS NOT n;
END;
GO
