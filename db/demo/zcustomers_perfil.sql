-- The driving profile of BOA MESA (101): speeds loaded and empty, limits for the mechanical horse
-- and the truck, and driving-time alerts (continuous driving with its possible excess, rest and
-- working day, a non-conformity of procedure on continuous driving). HORIZONTE (102) has none.
INSERT INTO restricaocaracteristica (cdRestrCaracter, dsRestrCaracter) VALUES
    (1, 'SEM RESTRIÇÃO'), (2, 'CARGA PERIGOSA');

INSERT INTO PerfilConducaoCli (cdCli, dsPerfilConducaoCli, vlVelocMaxSemChuva,
    vlVelocMaxSemChuvaVazio, vlVelocMinSemChuva, vlVelocMinSemChuvaVazio, vlVelocMaxComChuva,
    vlVelocMaxComChuvaVazio, vlVelocMinComChuva, vlVelocMinComChuvaVazio, vlTempoDirecao,
    vlTempoPosExcessoDirecao, vlTempoDescanso, vlJornadaTrabalho, flGeraAlertaDirecao,
    flGeraAlertaDirecaoBaixado, flGeraNConfDirecao, flGeraNConfDirecaoBaixado, cdTpNconfDirecao,
    flGeraAlertaPosExcessoDirecao, flGeraAlertaDescanso, flGeraAlertaJornadaTrabalho,
    cdRestrCaracter, cdOpIncl, dtIncl) VALUES
    (101, 'BOA MESA', 80, 90, 40, 40, 70, 80, 30, 30, 330, 300, 30, 480, 1, 0, 1, 0, 13, 1, 1, 1,
     1, 1, GETDATE());

INSERT INTO ControleVelTipoVeic (CDPERFILCONDUCAOCLI, CDTPVEIC, VLVELOCEXCESSO, FLATIVO, cdOpIncl,
    cdOpAlter)
SELECT cdPerfilConducaoCli, 1, 80, 1, 1, 1 FROM PerfilConducaoCli WHERE cdCli = 101
UNION ALL
SELECT cdPerfilConducaoCli, 2, 75, 1, 1, 1 FROM PerfilConducaoCli WHERE cdCli = 101;
