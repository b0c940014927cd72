-- Vehicle check-list: accessory types by kind (some suggested), the check-list service (product
-- 1120, group 29) for 101 (configured and active), 102 (never configured) and 103 (inactive),
-- and 104 whose check-list item has ended.
UPDATE TipoAcessorio SET flSensorAtuador = 1, flSugerido = 1 WHERE cdTpAcess IN (2, 7);
UPDATE TipoAcessorio SET flSensorAtuador = 1, flSugerido = 0 WHERE cdTpAcess IN (3, 9);
UPDATE TipoAcessorio SET flSensorAtuador = 2, flSugerido = 1 WHERE cdTpAcess IN (1, 6);
UPDATE TipoAcessorio SET flSensorAtuador = 2, flSugerido = 0 WHERE cdTpAcess IN (5, 8);
UPDATE TipoAcessorio SET flSensorAtuador = 3, flSugerido = 1 WHERE cdTpAcess = 19;
UPDATE TipoAcessorio SET flSensorAtuador = 3, flSugerido = 0 WHERE cdTpAcess = 47;

INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO,
    CDFATGRUPOPRODUTO, FLATIVO) VALUES (1120, 'CHECK-LIST DE VEÍCULOS', 29, 1);
INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, DTINICONTRATO, DTFIMCONTRATO,
    CDEMPRESAFATURAMENTO) VALUES
    (91, 101, 1, '2020-01-01 00:00:00.000', '2099-12-31 23:59:59.000', 1),
    (92, 102, 1, '2020-01-01 00:00:00.000', '2099-12-31 23:59:59.000', 1),
    (93, 103, 1, '2020-01-01 00:00:00.000', '2099-12-31 23:59:59.000', 1),
    (94, 104, 1, '2020-01-01 00:00:00.000', '2099-12-31 23:59:59.000', 1);
INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, DTVIGENCIA,
    DTTERMINO, CDUNIDADEFATURAMENTO) VALUES
    (91, 91, 1120, '2020-01-01 00:00:00.000', NULL, 1),
    (92, 92, 1120, '2020-01-01 00:00:00.000', NULL, 1),
    (93, 93, 1120, '2020-01-01 00:00:00.000', NULL, 1),
    (94, 94, 1120, '2020-01-01 00:00:00.000', '2024-06-30 00:00:00.000', 1);

UPDATE CLIENTE SET flSituacaoCheckList = 1, flValidaCheckList = 0, qtDiasCkLVeicFrot = 30,
    qtDiasCkLVeicAgre = 15, qtDiasCkLVeicTerc = 7, qtDiasCkLCarrFrot = 60, qtDiasCkLCarrAgre = 30,
    qtDiasCkLCarrTerc = 10, flCkLVeicFrot = 0, flCkLVeicAgre = 0, flCkLVeicTerc = 1,
    flCkLCarrFrot = 0, flCkLCarrAgre = 0, flCkLCarrTerc = 1
WHERE cdCli = 101;
UPDATE CLIENTE SET flSituacaoCheckList = 0, flValidaCheckList = 1, qtDiasCkLVeicFrot = 20,
    qtDiasCkLVeicAgre = 20, qtDiasCkLVeicTerc = 20, qtDiasCkLCarrFrot = 20, qtDiasCkLCarrAgre = 20,
    qtDiasCkLCarrTerc = 20, flCkLVeicFrot = 0, flCkLVeicAgre = 0, flCkLVeicTerc = 0,
    flCkLCarrFrot = 0, flCkLCarrAgre = 0, flCkLCarrTerc = 0
WHERE cdCli = 103;
UPDATE CLIENTE SET flSituacaoCheckList = 1 WHERE cdCli = 104;

INSERT INTO ClienteTipoAcessorio (cdCli, cdTpAcess, cdOp, dtIncl) VALUES
    (101, 2, 1, '2024-03-01 09:00:00.000'), (101, 3, 1, '2024-03-01 09:00:00.000'),
    (101, 1, 1, '2024-03-01 09:00:00.000'), (103, 7, 1, '2024-03-01 09:00:00.000');
INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, dsAcao, cdOp, dtAcao) VALUES
    (101, 0, 'Parametrização inicial definida. ', 1, '2024-03-01 08:59:00.000'),
    (101, 2, 'Alterado de "Não devem ser testados" para "Devem ser testados". ', 1,
     '2024-03-01 09:00:00.000');
INSERT INTO transpCLiChecklist (cdCli, cdtransp, cdOp, dtIncl) VALUES
    (101, 50, 1, '2024-03-01 09:00:00.000');
