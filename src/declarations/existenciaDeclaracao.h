#pragma once

namespace zovi {

// The comparison dialog, shown modally over the new-declaration dialog: it reads elements 0 to
// 8 of aNovaResumo and leaves its answer in element 5. The GUI installs the window; with none
// installed the question is answered with Cancelar.
class JanelaComparacao {
public:
    virtual ~JanelaComparacao() = default;
    virtual void Exibe() = 0;
};
JanelaComparacao &Comparacao();
void DefineJanelaComparacao(JanelaComparacao *janela);

// What the new-declaration dialog does after its Ok.
enum class DesfechoNova {
    Permanece, // stays open with its fields as they were
    Fecha,     // closes as by its Cancel
    Encerra,   // closes with DeclaracaoCriada set and the declaration current
};

// The last step of the new-declaration dialog's Ok: finds the stored declarations of RegNova's
// CNPJ and, after asking the user, creates, includes, replaces or opens a declaration. A
// failure on the way is reported, leaves the database and the current declaration as they
// were and keeps the dialog open.
DesfechoNova TestaExistenciaDeclaracao();

} // namespace zovi
