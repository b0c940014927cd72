-- Non-conformities of a monitoring and the rules of closing and rescheduling alerts: a type's
-- default description, the last position time a link records, and the user groups that may not
-- close an alert without an action or may not reschedule it.

-- The description a new non-conformity of the type starts with.
ALTER TABLE TipoNConf ADD dsPadrao VARCHAR(1000) NULL;

-- The monitoring's last position time at the non-conformity's date.
ALTER TABLE MonitNConf ADD DTULTPOS DATETIME NULL;

-- A row for a user group and an alert type: the group may not close such an alert while it has
-- no action.
CREATE TABLE NConfPermiteBaixar (
    cdGrupoUsuario INT NOT NULL,
    cdtpnconf INT NOT NULL,
    PRIMARY KEY (cdGrupoUsuario, cdtpnconf)
);

-- A row for a user group and an alert type: the group may not reschedule such an alert.
CREATE TABLE nConfPermiteReagendar (
    cdGrupoUsuario INT NOT NULL,
    cdtpnconf INT NOT NULL,
    PRIMARY KEY (cdGrupoUsuario, cdtpnconf)
);
