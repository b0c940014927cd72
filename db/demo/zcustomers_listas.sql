-- The lists of the customer window's tabs for the demo customers BOA MESA (101) and HORIZONTE
-- (102): alert e-mails, ZUP alerts with a history row, senders, operation translations and
-- dashboards; and the firm's own mail domain.

UPDATE PARAM SET dsDominioEmailEmpresa = '@tarvello.com.br';

-- The alert types of the alert e-mail list.
INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES
    ('TIPOALERTA', 1, 'Pânico'),
    ('TIPOALERTA', 2, 'Desvio de rota'),
    ('TIPOALERTA', 3, 'Parada não programada'),
    ('TIPOALERTA', 4, 'Violação de baú'),
    ('TIPOALERTA', 5, 'Perda de sinal');

-- The kinds of e-mail sent on a customer's behalf.
INSERT INTO TipoEmailRemetente (cdTpEmailRementente, dsTpEmailRemetente) VALUES
    (1, 'Avisos de viagem'),
    (2, 'Não conformidades'),
    (3, 'Cadastros expirados');

INSERT INTO ClienteAlerta (CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, cdOp) VALUES
    (101, 1, 'seguranca@boamesa-demo.invalid', GETDATE(), 1),
    (101, 2, 'seguranca@boamesa-demo.invalid;logistica@boamesa-demo.invalid', GETDATE(), 1),
    (102, 1, 'torre@horizonte-demo.invalid', GETDATE(), 1);

INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao, dtIncl, cdOp) VALUES
    (101, 1, 1, 1, GETDATE(), 1),
    (101, 2, 0, 0, GETDATE(), 1);
INSERT INTO CliAlertasZUPHist (cdTpNConf, cdcli, flsituacao, dtincl, cdop) VALUES
    (2, 101, 1, GETDATE(), 1);

INSERT INTO CliRemetenteEmail (cdCli, dsRemetente, cdTpEmailRemetente, nrFone, dsNomeEmp, dsSite,
    dtIncl, cdOpIncl) VALUES
    (101, 'avisos@boamesa-demo.invalid', 1, '(19) 3234-1122', 'BOA MESA ALIMENTOS',
     'www.boamesa-demo.invalid', GETDATE(), 1),
    (101, 'nc@tarvello.com.br', 2, NULL, NULL, NULL, GETDATE(), 1);

INSERT INTO TipoOperacaoCli (cdCli, dsOperacaoCli, flTpOper, cdOpIncl, dtIncl) VALUES
    (101, 'TRF', 1, 1, GETDATE()),
    (101, 'COL', 2, 1, GETDATE()),
    (101, 'ENT', 3, 1, GETDATE());
UPDATE CLIENTE SET flUsaDeParaOperDoc = 1 WHERE cdcli = 101;

INSERT INTO DashboardClienteConfig (cdCli, dsNome, dsUrlDashboard, flPainel, flAtivo, cdOpIncl,
    dtIncl) VALUES
    (101, 'Operação diária', 'https://paineis.boamesa-demo.invalid/diario', 1, 1, 1, GETDATE()),
    (101, 'Entregas', 'https://paineis.boamesa-demo.invalid/entregas', 0, 1, 1, GETDATE());
