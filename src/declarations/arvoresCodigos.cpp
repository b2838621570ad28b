#include "declarations/arvoresCodigos.h"

#include "declarations/dadosCadastrais.h"
#include "store/controleDados.h"

#include <QSqlRecord>

namespace zovi {

namespace {
const QString ClasseDeGrupo = "00";
const QString Separador = " - ";
} // namespace

QList<NoArvore> NosNaturezaJuridica(const ControleDados &DaNatJur) {
    QList<NoArvore> nos;
    int n = 0;
    for (int linha = 0; linha < DaNatJur.rowCount(); ++linha) {
        const QSqlRecord r = DaNatJur.record(linha);
        const QString grupo = r.value("Id_Grupo_Natureza_Juridica").toString();
        const QString codigo = r.value("Co_Natureza_Juridica").toString();
        const QString nome = r.value("No_Natureza_Juridica").toString();
        if (codigo == GrupoNaturezaJuridica)
            nos.append({"NJ" + grupo, {}, nome});
        else
            nos.append(
                {"NJGR" + grupo + QString::number(++n), "NJ" + grupo, codigo + Separador + nome});
    }
    return nos;
}

QList<NoArvore> NosAtividadeEconomica(const ControleDados &daAtEcon) {
    QList<NoArvore> nos;
    int c = 0;
    int a = 0;
    QString classeAtual;
    for (int linha = 0; linha < daAtEcon.rowCount(); ++linha) {
        const QSqlRecord r = daAtEcon.record(linha);
        const QString codigo = r.value("Co_Atividade").toString();
        const QString classe = r.value("Co_Classe").toString();
        const QString grupo = r.value("Co_Grupo").toString();
        const QString nome = r.value("No_Atividade").toString();
        if (codigo == GrupoAtividadeEconomica && classe == ClasseDeGrupo) {
            nos.append({"AEGR" + grupo, {}, nome});
        } else if (codigo == GrupoAtividadeEconomica) {
            classeAtual = "AECL" + classe + QString::number(++c);
            nos.append({classeAtual, "AEGR" + grupo, nome});
        } else if (classe != ClasseDeGrupo) {
            nos.append(
                {"AECO" + classe + QString::number(++a), classeAtual, codigo + Separador + nome});
        }
    }
    return nos;
}

} // namespace zovi
