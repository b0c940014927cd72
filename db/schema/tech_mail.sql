-- The mail queue: one row per mail that the outside mail service sends (flsituacao 0 waiting).
-- A stored attachment travels in arAnexo, otherwise dsArqAnexos names the file.

CREATE TABLE EnvioEmail (
    cdEmail INT NOT NULL PRIMARY KEY,
    dsDe VARCHAR(255) NULL,
    dsPara VARCHAR(4000) NULL,
    dsCopia VARCHAR(4000) NULL,
    dsAssunto VARCHAR(500) NULL,
    dsTexto VARCHAR(MAX) NULL,
    dsArqAnexos VARCHAR(1000) NULL,
    dsModulo VARCHAR(50) NULL,
    dtIncl DATETIME NULL,
    CdOp INT NULL,
    -- 1: the text is HTML.
    flFormato INT NULL,
    flsituacao INT NULL,
    arAnexo VARBINARY(MAX) NULL
);
CREATE INDEX IX_ENVIOEMAIL_SITUACAO ON EnvioEmail (flsituacao);
