-- E-mail types, the demo customers' e-mail lists (one narrowed to a transporter and an origin
-- city), the non-conformity types two of those types send, and their history.
INSERT INTO TipoEmail (CdTpEmail, dsTipoEmail) VALUES
    (1, 'NÃO CONFORMIDADE'), (2, 'FIM DE VIAGEM'), (3, 'PENDÊNCIAS DE VIAGEM'),
    (4, 'COMANDOS POR E-MAIL');
UPDATE TipoNConf SET flSitNConf = 1;
INSERT INTO emailcliente (cdcli, cdtpemail, dsEmail, cdtransp, cdcidorig, cduforig, cdCidDest,
    cdUFDest, CdOp, dtIncl, dtAlter) VALUES
    (101, 1, 'nc@boamesa-demo.invalid;qualidade@boamesa-demo.invalid', 50, 3550308, NULL, NULL,
     NULL, 1, GETDATE(), GETDATE()),
    (101, 2, 'fimviagem@boamesa-demo.invalid', NULL, NULL, NULL, NULL, 35, 1, GETDATE(),
     GETDATE()),
    (102, 1, 'nc@horizonte-demo.invalid', NULL, NULL, 35, NULL, NULL, 1, GETDATE(), GETDATE()),
    (102, 3, 'pendencias@horizonte-demo.invalid', NULL, NULL, NULL, NULL, NULL, 1, GETDATE(),
     GETDATE());
INSERT INTO TipoEmailNConf (cdCli, cdTpEmail, cdTpNConf) VALUES
    (101, 1, 1), (101, 1, 2), (101, 1, 11), (102, 1, 10);
INSERT INTO HistTipoEmailNConf (cdCli, cdTpEmail, cdTpNConf, flAcao, cdOpAlter, dtAlter) VALUES
    (101, 1, 1, 1, 1, GETDATE()), (101, 1, 2, 1, 1, GETDATE()), (101, 1, 3, 1, 1, GETDATE()),
    (101, 1, 3, 0, 1, GETDATE()), (101, 1, 11, 1, 1, GETDATE()), (102, 1, 10, 1, 1, GETDATE());
