#pragma once

#include "store/moeda.h"

#include <QList>
#include <QString>

#include <optional>

namespace zovi {

class ControleDados;

// The successors of a special-situation declaration (sheet 52), kept in PJ_DADOS_SUCESSORAS.
// Every routine works on the current declaration.

// At most 9,999 successors; for a merger or an incorporation (events 2 and 3) only one, with
// no percentage.
constexpr int MaximoSucessoras = 9999;
bool EventoDeSucessoraUnica(const QString &evento);

// A successor as the edit panel holds it.
struct Sucessora {
    qint64 In_Seq_Sucessoras = 0; // 0 while it is being included
    QString Nu_CNPJ_Sucessora;
    QString No_Empresarial;
    Moeda Va_Percentual_Patrimonio_Liquido;
    bool PercentualRecusado = false; // the percentage typed is no pt-BR amount
};

// The list, largest percentage first and ties by CNPJ.
void VinculaSucessoras(ControleDados &controle);
// N rewritten 1, 2, 3 ... in the order of the list.
void RenumeraSucessoras();
int ContaSucessoras();
bool ExisteSucessora();

// The head office of a CNPJ: its first 8 characters, "0001" and its last 2.
QString CNPJMatriz(const QString &cnpj);
// True when no successor but the one being changed (0: none) holds the head office of the CNPJ.
bool CNPJSucessoraLivre(const QString &cnpj, qint64 seqEditada);

// The edit panel's input a refusal sends the user back to.
enum class CampoSucessora { CNPJ, Nome, Percentual };
struct FalhaSucessora {
    QString codigo;
    CampoSucessora campo;
    bool operator==(const FalhaSucessora &) const = default;
};
// The Ok-time checks, as the messages they show: the first failure ends them, except a CNPJ
// of a branch, which is reported and lets the checks go on. Empty when the row may be stored.
QList<FalhaSucessora> CriticaSucessora(const Sucessora &s, bool alterando);
// The check of the CNPJ input when it is left: the message of a refusal, none for a blank or
// accepted CNPJ.
std::optional<QString> CriticaCNPJSucessora(const QString &cnpj, bool alterando, qint64 seqEditada);

// A new row with the next order number and the declaration's event; its In_Seq_Sucessoras.
qint64 GravaNovaSucessora(const Sucessora &s);
void GravaSucessoraAlterada(const Sucessora &s);
void ApagaSucessora(qint64 seq);

} // namespace zovi
