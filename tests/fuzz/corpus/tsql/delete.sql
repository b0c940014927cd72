DELETE FROM CLI WHERE cd = :cd -- comment
/* block ; */