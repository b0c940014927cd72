INSERT INTO PARAM (cdParam) VALUES (1);
-- The mail queue's SMTP host stays empty in the demo: a command mail fails and is logged, and
-- nothing leaves the machine.
INSERT INTO param_orb (dsEndServSmtp) VALUES ('');
