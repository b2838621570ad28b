#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// What the import error window shows of one run's errors, and what its closing removes.
class ListaErrosImportacao {
public:
    // The key of the run: the temporary row when R01 was refused, else the current declaration.
    ListaErrosImportacao(qint64 temporaria, qint64 corrente);

    qint64 Chave() const { return chave; }
    // The panels: CNPJ, year and type of the current declaration.
    QString CNPJ() const;
    QString Ano() const;
    QString Tipo() const;
    // "Total de Erros - n", the profile warnings left out.
    QString Total() const;

    // The grid's query (bound to Chave() and ModuloImportacao) and its captions in column order.
    static QString ConsultaGrade();
    static QStringList TitulosGrade();

    // The window's unload: the rows it showed are deleted.
    void Fecha();

private:
    qint64 chave;
};

} // namespace zovi
