/*
 * Keeps the successors of the current declaration in PJ_DADOS_SUCESSORAS: listing, numbering,
 * checking and writing them. CriticaSucessora and CriticaCNPJSucessora only report refusals; the
 * writing routines do not call them, so the checks have to run first. Both writers store the CNPJ
 * in its head-office form, which is what the duplicate search looks for. N follows the list order
 * only once RenumeraSucessoras has run after a change.
 */
#include "declarations/sucessoras.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/textos.h"

namespace zovi {

namespace {

// Shared by the bound list and by RenumeraSucessoras, so that N matches the order shown. The CNPJ
// breaks ties between equal percentages.
const QString ListaSucessoras = "SELECT * FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ? "
                                "ORDER BY Va_Percentual_Patrimonio_Liquido DESC, "
                                "Nu_CNPJ_Sucessora ASC";
const QString Matriz = "0001";
constexpr int TamanhoNomeMinimo = 3;
const Moeda CemPorCento = Moeda::DeInteiro(100);

} // namespace

bool EventoDeSucessoraUnica(const QString &evento) {
    return evento.trimmed() == "2" || evento.trimmed() == "3";
}

void VinculaSucessoras(ControleDados &controle) {
    controle.DefineFonte(ListaSucessoras, {RegDeclaracao.In_Declaracao}, "PJ_DADOS_SUCESSORAS");
    controle.Atualiza();
}

void RenumeraSucessoras() {
    QList<qint64> ordem;
    // All keys are read before the first UPDATE. If key 8 holds 60% and key 5 holds 40%, ordem is
    // 8, 5 and they receive N 1 and 2.
    QSqlQuery lista = Executa(ListaSucessoras, {RegDeclaracao.In_Declaracao});
    while (lista.next())
        ordem.append(lista.value("In_Seq_Sucessoras").toLongLong());
    Transacao transacao;
    for (int i = 0; i < ordem.size(); ++i)
        ExecutaComando("UPDATE PJ_DADOS_SUCESSORAS SET N = ? WHERE In_Seq_Sucessoras = ?",
                       {i + 1, ordem[i]});
    transacao.Confirma();
}

int ContaSucessoras() {
    return ValorUnico("SELECT COUNT(*) FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ?",
                      {RegDeclaracao.In_Declaracao})
        .toInt();
}

bool ExisteSucessora() {
    return ContaSucessoras() > 0;
}

QString CNPJMatriz(const QString &cnpj) {
    // A 14-character CNPJ that already has "0001" in the middle comes back unchanged.
    return cnpj.left(8) + Matriz + cnpj.right(2);
}

bool CNPJSucessoraLivre(const QString &cnpj, qint64 seqEditada) {
    const QVariant seq = ValorUnico("SELECT In_Seq_Sucessoras FROM PJ_DADOS_SUCESSORAS WHERE "
                                    "In_Declaracao = ? AND Nu_CNPJ_Sucessora = ? "
                                    "ORDER BY Va_Percentual_Patrimonio_Liquido DESC LIMIT 1",
                                    {RegDeclaracao.In_Declaracao, CNPJMatriz(cnpj)});
    return !seq.isValid() || seq.toInt() == seqEditada;
}

namespace {

// Step 10 of the checks, also run when the CNPJ input is left.
bool SucessoraRepetida(const QString &cnpj, bool alterando, qint64 seqEditada) {
    // For the events with a single successor the CNPJ is irrelevant: any stored row refuses a new
    // one, and changing the existing row is accepted.
    if (!EventoDeSucessoraUnica(RegDeclaracao.In_Evento))
        return !CNPJSucessoraLivre(cnpj, seqEditada);
    return !alterando && ExisteSucessora();
}

bool EhFilial(const QString &cnpj) {
    // Characters 9 to 12 are the establishment number; "0002", for example, marks a branch.
    return AparaBrancos(cnpj).mid(8, 4) != Matriz;
}

} // namespace

QList<FalhaSucessora> CriticaSucessora(const Sucessora &s, bool alterando) {
    QList<FalhaSucessora> falhas;
    // Appends a failure and returns the list so far. "return falha(...)" ends the checks, whereas
    // a bare call records the failure and goes on, as for a branch.
    const auto falha = [&falhas](const char *codigo, CampoSucessora campo) {
        falhas.append({codigo, campo});
        return falhas;
    };
    const QString cnpj = AparaBrancos(s.Nu_CNPJ_Sucessora);
    if (cnpj.isEmpty())
        return falha("520010", CampoSucessora::CNPJ);
    if (!ValidaCNPJ(s.Nu_CNPJ_Sucessora))
        return falha("520020", CampoSucessora::CNPJ);
    if (EhFilial(cnpj))
        falha("520020", CampoSucessora::CNPJ);
    if (cnpj == RegDeclaracao.Nu_CNPJ.semBrancos())
        return falha("520030", CampoSucessora::CNPJ);
    const QString nome = AparaBrancos(s.No_Empresarial);
    if (nome.isEmpty())
        return falha("520050", CampoSucessora::Nome);
    if (nome.size() < TamanhoNomeMinimo)
        return falha("520060", CampoSucessora::Nome);
    if (TipoCaracteres(s.No_Empresarial) == ClasseCaracteres::Digitos)
        return falha("520070", CampoSucessora::Nome);
    // Events 2 and 3 carry no percentage, so these three checks would refuse every such row.
    if (!EventoDeSucessoraUnica(RegDeclaracao.In_Evento)) {
        // Comes before the zero test, so that unreadable input gets its own message.
        if (s.PercentualRecusado)
            return falha("520085", CampoSucessora::Percentual);
        if (s.Va_Percentual_Patrimonio_Liquido.EhZero())
            return falha("520080", CampoSucessora::Percentual);
        // 100 itself is refused: 99,99 passes and 100,00 does not.
        if (s.Va_Percentual_Patrimonio_Liquido >= CemPorCento)
            return falha("520090", CampoSucessora::Percentual);
    }
    if (SucessoraRepetida(cnpj, alterando, s.In_Seq_Sucessoras))
        return falha("520040", CampoSucessora::CNPJ);
    return falhas;
}

std::optional<QString> CriticaCNPJSucessora(const QString &cnpj, bool alterando,
                                            qint64 seqEditada) {
    const QString aparado = AparaBrancos(cnpj);
    // A blank input may be left without a message; CriticaSucessora refuses it at Ok time.
    if (aparado.isEmpty())
        return std::nullopt;
    if (!ValidaCNPJ(cnpj))
        return QString("520020");
    if (EhFilial(aparado))
        return QString("520025");
    if (SucessoraRepetida(aparado, alterando, seqEditada))
        return QString("520040");
    return std::nullopt;
}

qint64 GravaNovaSucessora(const Sucessora &s) {
    // N is the row count plus one: after three rows the new one gets 4, wherever its percentage
    // places it in the list. The event and its date are copied from the declaration.
    QSqlQuery q = Executa(
        "INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, N, Nu_CNPJ_Sucessora, No_Empresarial, "
        "Va_Percentual_Patrimonio_Liquido, In_Evento, Da_Evento) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {RegDeclaracao.In_Declaracao, ContaSucessoras() + 1, CNPJMatriz(s.Nu_CNPJ_Sucessora),
         s.No_Empresarial, s.Va_Percentual_Patrimonio_Liquido.ParaVariant(),
         RegDeclaracao.In_Evento.texto(), RegDeclaracao.Da_Evento.texto()});
    return q.lastInsertId().toLongLong();
}

void GravaSucessoraAlterada(const Sucessora &s) {
    // N, the event and its date stay as they were, although a new percentage may move the row in
    // the list.
    ExecutaComando("UPDATE PJ_DADOS_SUCESSORAS SET Nu_CNPJ_Sucessora = ?, No_Empresarial = ?, "
                   "Va_Percentual_Patrimonio_Liquido = ? WHERE In_Seq_Sucessoras = ?",
                   {CNPJMatriz(s.Nu_CNPJ_Sucessora), s.No_Empresarial,
                    s.Va_Percentual_Patrimonio_Liquido.ParaVariant(), s.In_Seq_Sucessoras});
}

void ApagaSucessora(qint64 seq) {
    // Leaves a gap in N: deleting 2 from 1, 2, 3 leaves 1 and 3 until RenumeraSucessoras closes
    // it.
    ExecutaComando("DELETE FROM PJ_DADOS_SUCESSORAS WHERE In_Seq_Sucessoras = ?", {seq});
}

} // namespace zovi
