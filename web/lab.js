// The lab page: a textbook queue (or a random exercise) posed by the form or by the link,
// answered by the lab library compiled to WebAssembly (lab_module.js), which gives exactly
// what simdisque-batch gives for the same options: each policy's head movement, order and
// steps, and the chart. The page only lays them out, steps a cursor down the chart, and
// offers the chart and the steps as files. The browser tests read window.simdisqueLab.
(function () {
  'use strict';

  // The policies the page offers, as the lab module describes them (simdisque_lab_policies),
  // read once it is loaded: their keys in the engine's order, the names the links may also
  // use (another book's words), and each one's description by key.
  var POLICIES = [];
  var ALIASES = {};
  var DESCRIBED = {};
  var LINK_KEYS = ['queue', 'head', 'cylinders', 'direction', 'previous', 'policies', 'lang',
                   'seed', 'size', 'cylinder_time', 'mode'];
  var PLAY_PERIOD_MS = 800;
  // The longest queue the page takes, as its label says: a longer one is refused by name
  // before the lab is asked. What a person cannot read at once is drawn as it is asked
  // for: each steps table its first STEP_ROWS rows, STEP_MORE more at each press of its
  // button (and as far as the cursor goes); the summary the first ORDER_SHOWN cylinders of
  // each order; a malformed link its first PROBLEMS_SHOWN faults.
  var MAX_QUEUE = 100000;
  var STEP_ROWS = 100;
  var STEP_MORE = 1000;
  var ORDER_SHOWN = 100;
  var PROBLEMS_SHOWN = 10;

  var texts = {
    fr: {
      titre: 'simdisque — Laboratoire',
      sousTitre: 'Une file de requêtes du manuel, servie par chaque stratégie de bras de disque.',
      programme: 'Le programme',
      autreLangue: 'English',
      autreMode: 'Disque modélisé',
      modeInconnu: function (c) {
        return 'le mode « ' + c + ' » est inconnu (modelled, ou rien pour les files du manuel)';
      },
      exercice: 'Exercice',
      file: 'File (cylindres, dans l\'ordre d\'arrivée ; 100 000 au plus)',
      tete: 'Tête sur le cylindre',
      cylindres: 'Cylindres (0 à N−1)',
      sens: 'Premier balayage',
      montant: 'vers les grands cylindres',
      descendant: 'vers le cylindre 0',
      parPrecedente: 'd\'après la requête précédente',
      precedente: 'Requête précédente',
      tempsCylindre: 'Temps par cylindre (ms, facultatif)',
      temps: 'Temps',
      tempsPas: 'ms', tempsCumul: 'ms cumulées',
      strategies: 'Stratégies',
      calculer: 'Calculer',
      hasard: 'Exercice au hasard',
      taille: 'requêtes',
      montrer: 'Montrer les réponses',
      deplacements: 'Déplacement de la tête',
      strategie: 'Stratégie',
      deplacement: 'Déplacement',
      moyenne: 'Recherche moyenne',
      ordre: 'Ordre de service',
      graphiqueTitre: 'Le chemin des têtes',
      jouer: '▶ Lecture',
      pause: '❚❚ Pause',
      precedent: '◀ Service précédent',
      suivant: 'Service suivant ▶',
      debut: 'Début',
      svg: 'Télécharger le graphique (SVG)',
      csv: 'Télécharger les pas (CSV)',
      pasTitre: 'Pas à pas',
      de: 'de', vers: 'vers', distance: 'distance', cumul: 'cumul',
      trajet: 'trajet sans service',
      moyenneLigne: function (m, n, v) { return 'recherche moyenne ' + m + ' / ' + n + ' = ' + v; },
      position: function (k, n) { return k < 0 ? 'départ' : 'service ' + (k + 1) + ' sur ' + n; },
      enonce: function (e) {
        return 'Un disque de ' + e.cylinders + ' cylindres (0 à ' + (e.cylinders - 1) +
               '), la tête sur le cylindre ' + e.head + ', ' +
               (e.direction === 'up' ? 'en montant' : 'en descendant') + '. File : ' +
               e.queue.join(', ') + '.' +
               (e.cylinder_time_ms !== undefined
                  ? ' Chaque cylindre parcouru prend ' + String(e.cylinder_time_ms).replace('.', ',') +
                    ' ms.'
                  : '') +
               ' Quel est le déplacement de la tête pour chaque stratégie' +
               (e.cylinder_time_ms !== undefined ? ', en cylindres et en millisecondes' : '') +
               ' ?';
      },
      variantes: 'Les stratégies : ',
      imprimer: 'Imprimer',
      commande: function (e) { return 'Graine ' + e.seed + ' — ' + e.command; },
      lienMalForme: function (quoi) { return 'Le lien est mal formé : ' + quoi + '.'; },
      cleInconnue: function (c) { return 'la clé « ' + c + ' » est inconnue'; },
      sansValeur: function (c) { return '« ' + c + ' » n\'a pas de valeur'; },
      encodage: 'encodage d\'URL invalide',
      langueInconnue: function (c) { return 'la langue « ' + c + ' » n\'est pas parlée (en ou fr)'; },
      strategieInconnue: function (c) { return 'la stratégie « ' + c + ' » est inconnue'; },
      refus: function (f) { return 'Le laboratoire refuse : ' + f + '.'; },
      milliers: '\u202f',
      fileTropLongue: function (n, max) {
        return '--queue : ' + n + ' entrées, quand la page en prend ' + max + ' au plus';
      },
      ordreSuite: function (n) { return '… et ' + n + ' de plus'; },
      plusDePas: function (more, shown, total) {
        return 'Montrer ' + more + ' pas de plus (' + shown + ' sur ' + total + ')';
      },
      autresFautes: function (n) { return 'et ' + n + ' autres'; },
      avecGraine: function (keys) {
        return 'seed= pose sa propre file : ' + keys.join('=, ') + '= laissé de côté';
      },
      caracteres: function (n) { return n + ' caractères'; },
      sansWasm: 'Ce navigateur ne sait pas exécuter WebAssembly : le laboratoire ne peut pas y ' +
                'fonctionner. Ouvrez cette page dans un navigateur récent.',
      nonCharge: 'Le laboratoire (lab_module.js) n\'a pas pu être chargé.',
      decimal: ',',
    },
    en: {
      titre: 'simdisque — Lab',
      sousTitre: 'A textbook queue of requests, served by every disk-arm policy.',
      programme: 'The program',
      autreLangue: 'Français',
      autreMode: 'Modelled disk',
      modeInconnu: function (c) {
        return 'the mode "' + c + '" is unknown (modelled, or none for textbook queues)';
      },
      exercice: 'Exercise',
      file: 'Queue (cylinders, in arrival order; 100,000 at most)',
      tete: 'Head on cylinder',
      cylindres: 'Cylinders (0 to N−1)',
      sens: 'First sweep',
      montant: 'toward higher cylinders',
      descendant: 'toward cylinder 0',
      parPrecedente: 'from the previous request',
      precedente: 'Previous request',
      tempsCylindre: 'Time per cylinder (ms, optional)',
      temps: 'Time',
      tempsPas: 'ms', tempsCumul: 'elapsed ms',
      strategies: 'Policies',
      calculer: 'Compute',
      hasard: 'Random exercise',
      taille: 'requests',
      montrer: 'Show the answers',
      deplacements: 'Head movement',
      strategie: 'Policy',
      deplacement: 'Movement',
      moyenne: 'Average seek',
      ordre: 'Service order',
      graphiqueTitre: 'The heads\' paths',
      jouer: '▶ Play',
      pause: '❚❚ Pause',
      precedent: '◀ Previous service',
      suivant: 'Next service ▶',
      debut: 'Start',
      svg: 'Download the chart (SVG)',
      csv: 'Download the steps (CSV)',
      pasTitre: 'Step by step',
      de: 'from', vers: 'to', distance: 'distance', cumul: 'cumulative',
      trajet: 'trip serving nothing',
      moyenneLigne: function (m, n, v) { return 'average seek ' + m + ' / ' + n + ' = ' + v; },
      position: function (k, n) { return k < 0 ? 'start' : 'service ' + (k + 1) + ' of ' + n; },
      enonce: function (e) {
        return 'A disk of ' + e.cylinders + ' cylinders (0 to ' + (e.cylinders - 1) +
               '), the head on cylinder ' + e.head + ', moving ' +
               (e.direction === 'up' ? 'up' : 'down') + '. Queue: ' + e.queue.join(', ') +
               '.' +
               (e.cylinder_time_ms !== undefined
                  ? ' Every cylinder the head moves takes ' + e.cylinder_time_ms + ' ms.' : '') +
               ' What is the head movement of each policy' +
               (e.cylinder_time_ms !== undefined ? ', in cylinders and in milliseconds' : '') + '?';
      },
      variantes: 'The policies: ',
      imprimer: 'Print',
      commande: function (e) { return 'Seed ' + e.seed + ' — ' + e.command; },
      lienMalForme: function (what) { return 'The link is malformed: ' + what + '.'; },
      cleInconnue: function (c) { return 'the key "' + c + '" is unknown'; },
      sansValeur: function (c) { return '"' + c + '" has no value'; },
      encodage: 'bad URL encoding',
      langueInconnue: function (c) { return 'the language "' + c + '" is not spoken (en or fr)'; },
      strategieInconnue: function (c) { return 'the policy "' + c + '" is unknown'; },
      refus: function (f) { return 'The lab refuses: ' + f + '.'; },
      milliers: ',',
      fileTropLongue: function (n, max) {
        return '--queue: ' + n + ' entries, where the page takes ' + max + ' at most';
      },
      ordreSuite: function (n) { return '… and ' + n + ' more'; },
      plusDePas: function (more, shown, total) {
        return 'Show ' + more + ' more steps (' + shown + ' of ' + total + ')';
      },
      autresFautes: function (n) { return 'and ' + n + ' more'; },
      avecGraine: function (keys) {
        return 'seed= poses its own queue: ' + keys.join('=, ') + '= left aside';
      },
      caracteres: function (n) { return n + ' characters'; },
      sansWasm: 'This browser cannot run WebAssembly: the lab cannot work in it. Open this ' +
                'page in a recent browser.',
      nonCharge: 'The lab (lab_module.js) could not be loaded.',
      decimal: '.',
    },
  };

  var $ = function (id) { return document.getElementById(id); };
  var state = {
    lang: 'fr',
    module: null,
    answer: null,    // the lab's last answer for a queue
    exercise: null,  // the exercise posed, while its answers may be hidden
    cursor: -1,      // the service the chart's cursor is on; -1: the start
    services: 0,     // the most services of any policy
    playing: null,   // the play timer
    problems: [],    // what the link said that could not be read, the first PROBLEMS_SHOWN
    problemsLeftOut: 0,  // and how many more
  };
  window.simdisqueLab = state;

  function t() { return texts[state.lang]; }

  // A count with its thousands set apart as a language's texts (tt) write them.
  function groupedIn(tt, n) { return String(n).replace(/\B(?=(\d{3})+$)/g, tt.milliers); }
  function grouped(n) { return groupedIn(t(), n); }

  // What a link said, as a message quotes it: whole up to 40 characters, else its first 32
  // and its length, as the lab quotes what it refuses. Both modes quote so.
  function shortenedIn(tt, text) {
    if (text.length <= 40) return text;
    return text.slice(0, 32) + '... (' + tt.caracteres(groupedIn(tt, text.length)) + ')';
  }
  function shortened(text) { return shortenedIn(t(), text); }

  function describePolicies() {
    JSON.parse(state.module.ccall('simdisque_lab_policies', 'string', [], [])).forEach(
      function (p) {
        POLICIES.push(p.key);
        DESCRIBED[p.key] = p;
        p.aliases.forEach(function (a) { ALIASES[a] = p.key; });
      });
  }

  // The policy the lab's JSON and chart name ("PCTR"), as the page's language says it.
  function describedAs(labName) {
    for (var p in DESCRIBED) if (DESCRIBED[p].name === labName) return DESCRIBED[p][state.lang];
    return null;
  }

  function showMessage(text) {
    $('message').textContent = text;
    $('message').hidden = !text;
  }

  function applyLanguage() {
    document.documentElement.lang = state.lang;
    document.title = t().titre + (state.lang === 'fr' ? ' : files de requêtes' : ': request queues');
    document.querySelectorAll('[data-texte]').forEach(function (e) {
      var v = t()[e.getAttribute('data-texte')];
      if (typeof v === 'string') e.textContent = v;
    });
    $('langue').textContent = t().autreLangue;
    $('langue').lang = state.lang === 'fr' ? 'en' : 'fr';
    $('lien-programme').href = 'index.html' + (state.lang === 'en' ? '#lang=en' : '');
    $('lien-mode').textContent = t().autreMode;
    $('lien-mode').href = '#mode=modelled' + (state.lang === 'en' ? '&lang=en' : '');
    POLICIES.forEach(function (p) {
      $('policy-' + p + '-name').textContent = DESCRIBED[p][state.lang].name;
    });
    updatePlayButton();
  }

  function buildPolicyBoxes() {
    var set = $('policies');
    POLICIES.forEach(function (p) {
      var label = document.createElement('label');
      var box = document.createElement('input');
      box.type = 'checkbox';
      box.id = 'policy-' + p;
      box.value = p;
      box.checked = true;
      var name = document.createElement('span');
      name.id = 'policy-' + p + '-name';
      label.appendChild(box);
      label.appendChild(name);
      set.appendChild(label);
    });
  }

  // --- The link ------------------------------------------------------------------------

  // A fault of the link, kept to be said; past the first few, only counted.
  function noteProblem(text) {
    if (state.problems.length < PROBLEMS_SHOWN) state.problems.push(text);
    else state.problemsLeftOut++;
  }

  // The link's faults as a message says them, and then the lab's refusal if any.
  function linkFaults(refusal) {
    var said = state.problems.slice();
    if (state.problemsLeftOut) said.push(t().autresFautes(grouped(state.problemsLeftOut)));
    if (refusal) said.push(refusal);
    return said.join(' ; ');
  }

  // The fragment's pairs, in order; what cannot be read goes to state.problems.
  function readFragment() {
    var pairs = {};
    var fragment = location.hash.replace(/^#/, '');
    if (!fragment) return pairs;
    fragment.split('&').forEach(function (part) {
      if (!part) return;
      var at = part.indexOf('=');
      var key = at < 0 ? part : part.slice(0, at);
      var value;
      try {
        key = decodeURIComponent(key);
        value = at < 0 ? null : decodeURIComponent(part.slice(at + 1));
      } catch (e) {
        noteProblem(t().encodage + ' (' + shortened(part) + ')');
        return;
      }
      if (LINK_KEYS.indexOf(key) < 0) noteProblem(t().cleInconnue(shortened(key)));
      else if (value === null || value === '') noteProblem(t().sansValeur(key));
      else pairs[key] = value;
    });
    return pairs;
  }

  // The policies a link names: their keys or aliases in any case, and all for every one,
  // alone or beside others (all,fcfs), as simdisque-lab reads its --policies; each once.
  function policiesFromText(text) {
    var chosen = [];
    text.split(',').forEach(function (n) {
      var name = n.trim().toLowerCase();
      var keys = name === 'all' ? POLICIES
                 : [Object.prototype.hasOwnProperty.call(ALIASES, name) ? ALIASES[name] : name];
      if (POLICIES.indexOf(keys[0]) < 0) noteProblem(t().strategieInconnue(shortened(n)));
      else keys.forEach(function (k) { if (chosen.indexOf(k) < 0) chosen.push(k); });
    });
    return chosen;
  }

  function chosenPolicies() {
    return POLICIES.filter(function (p) { return $('policy-' + p).checked; });
  }

  function fillForm(pairs) {
    if (pairs.queue !== undefined) $('queue').value = pairs.queue;
    if (pairs.head !== undefined) $('head').value = pairs.head;
    if (pairs.cylinders !== undefined) $('cylinders').value = pairs.cylinders;
    if (pairs.size !== undefined) $('size').value = pairs.size;
    if (pairs.cylinder_time !== undefined) $('cylinder-time').value = pairs.cylinder_time;
    if (pairs.previous !== undefined) {
      $('direction').value = 'previous';
      $('previous').value = pairs.previous;
    } else if (pairs.direction !== undefined) {
      $('direction').value = pairs.direction;
      if ($('direction').value !== pairs.direction) {
        $('direction').value = 'up';
        noteProblem('direction=' + shortened(pairs.direction));
      }
    }
    $('previous').disabled = $('direction').value !== 'previous';
    if (pairs.policies !== undefined) {
      var chosen = policiesFromText(pairs.policies);
      // A link that names no policy the page knows keeps the form's (every one), which is
      // also what the lab is asked for when no box is checked.
      if (chosen.length)
        POLICIES.forEach(function (p) { $('policy-' + p).checked = chosen.indexOf(p) >= 0; });
    }
  }

  // A value as a link writes it: encoded, so that what is typed stays that key's (a head
  // typed "5&lang=en" gave the link a language), its commas kept for the eye.
  function linkValue(v) { return encodeURIComponent(v).replace(/%2C/g, ','); }

  // The link that poses what the form holds.
  function formLink() {
    var parts = ['queue=' + linkValue($('queue').value.replace(/\s+/g, '')),
                 'head=' + linkValue($('head').value.trim()),
                 'cylinders=' + linkValue($('cylinders').value.trim())];
    if ($('direction').value === 'previous')
      parts.push('previous=' + linkValue($('previous').value.trim()));
    else parts.push('direction=' + $('direction').value);
    var chosen = chosenPolicies();
    // No box checked asks the lab for every policy: the link says so, not an empty key.
    var every = chosen.length === POLICIES.length || !chosen.length;
    parts.push('policies=' + (every ? 'all' : chosen.join(',')));
    if (cylinderTime()) parts.push('cylinder_time=' + linkValue(cylinderTime()));
    if (state.lang === 'en') parts.push('lang=en');
    return parts.join('&');
  }

  function setLink(fragment) {
    history.replaceState(null, '', '#' + fragment);
  }

  // --- The lab ---------------------------------------------------------------------------

  // The page's own refusal of a queue longer than it takes, in both languages as the lab's
  // are, or null.
  function tooLong(options) {
    var q = options['--queue'];
    if (q === undefined) return null;
    var entries = 1;
    for (var at = q.indexOf(','); at >= 0; at = q.indexOf(',', at + 1)) entries++;
    if (entries <= MAX_QUEUE) return null;
    return { fault: texts.en.fileTropLongue(entries, MAX_QUEUE),
             fault_fr: texts.fr.fileTropLongue(entries, MAX_QUEUE) };
  }

  // A request is handed to one of the module's doors (its function `door`) in its own room:
  // ccall's string would take four bytes a character of the module's stack, which a link of
  // a million and a quarter characters overran ("memory access out of bounds"). The
  // modelled mode asks its door through this one too.
  function askModule(m, door, request) {
    var text = JSON.stringify(request);
    var size = m.lengthBytesUTF8(text) + 1;
    var at = m._malloc(size);
    try {
      m.stringToUTF8(text, at, size);
      return JSON.parse(m.UTF8ToString(m[door](at)));
    } finally {
      m._free(at);
    }
  }

  function ask(options) {
    return askModule(state.module, '_simdisque_lab_run', options);
  }

  function queueOptions() {
    var o = { '--queue': $('queue').value.replace(/\s+/g, ''), '--head': $('head').value.trim(),
              '--cylinders': $('cylinders').value.trim(), '--steps': '' };
    if ($('direction').value === 'previous') o['--previous'] = $('previous').value.trim();
    else o['--direction'] = $('direction').value;
    var chosen = chosenPolicies();
    o['--policies'] = chosen.length ? chosen.join(',') : 'all';
    if (cylinderTime()) o['--cylinder-time'] = cylinderTime();
    return o;
  }

  // The time a cylinder the form holds, a decimal comma read as the point the lab takes;
  // empty: cylinders only.
  function cylinderTime() { return $('cylinder-time').value.trim().replace(',', '.'); }

  // The lab's refusal in the page's language, kept so that a change of language says it
  // again in the other.
  function showFault(answer, fromLink) {
    state.fault = { answer: answer, fromLink: fromLink };
    var f = state.lang === 'fr' && answer.fault_fr ? answer.fault_fr : answer.fault;
    showMessage(fromLink ? t().lienMalForme(linkFaults(f)) : t().refus(f));
  }

  // Runs the form's queue (or the options given, in the page's language); the answers stay
  // hidden while an exercise's are.
  function compute(fromLink, options) {
    stopPlaying();
    options = options || queueOptions();
    options['--lang'] = state.lang;
    state.asked = options;
    state.fault = null;
    var answer = tooLong(options) || ask(options);
    if (answer.fault) {
      state.answer = null;
      $('corrige').hidden = true;
      showFault(answer, fromLink);
      state.etat = 'refuse';
      return;
    }
    if (!fromLink || !state.problems.length) showMessage('');
    state.answer = answer;
    state.cursor = -1;
    render();
    $('corrige').hidden = !!state.exercise && !state.exercise.shown;
    $('reponses').hidden = !state.exercise || state.exercise.shown;
    state.etat = 'calcule';
  }

  // The options that pose the exercise of this seed, as the form chooses its policies and
  // time a cylinder.
  function exerciseOptions(seed, size, cylinders) {
    var o = { '--exercise': String(seed), '--size': String(size) };
    if (cylinders) o['--cylinders'] = cylinders;
    var chosen = chosenPolicies();
    o['--policies'] = chosen.length ? chosen.join(',') : 'all';
    if (cylinderTime()) o['--cylinder-time'] = cylinderTime();
    return o;
  }

  function poseExercise(seed, size, cylinders, fromLink) {
    var o = exerciseOptions(seed, size, cylinders);
    var answer = ask(o);
    if (answer.fault) {
      showFault(answer, fromLink);
      state.etat = 'refuse';
      return false;
    }
    var e = answer.exercise;
    state.exercise = { posed: e, shown: false, options: o };
    $('queue').value = e.queue.join(',');
    $('head').value = String(e.head);
    $('cylinders').value = String(e.cylinders);
    $('direction').value = e.direction;
    $('previous').disabled = true;
    $('size').value = String(size);
    $('sujet').hidden = false;
    showStatement();
    return true;
  }

  // The question as a student is handed it: the queue, the head and its way, and which
  // variant each policy's name means; the command that poses it answers it, and waits with
  // the answers.
  function showStatement() {
    if (!state.exercise) return;
    $('enonce').textContent = t().enonce(state.exercise.posed);
    var policies = chosenPolicies().map(function (p) {
      var d = DESCRIBED[p][state.lang];
      return d.variant ? d.name + ' (' + d.variant + ')' : d.name;
    });
    $('variantes').textContent = t().variantes + policies.join(', ') + '.';
    $('commande').textContent = t().commande(state.exercise.posed);
    $('commande').hidden = !state.exercise.shown;
  }

  // The exercise as a printable page (the key with it once the answers are shown), printed
  // from a frame of its own; a queue without an exercise prints the page itself, by its
  // print style sheet.
  function printHandout() {
    if (!state.exercise) {
      window.print();
      return;
    }
    var o = {};
    for (var k in state.exercise.options) o[k] = state.exercise.options[k];
    o['--handout'] = 'page';
    o['--lang'] = state.lang;
    if (state.exercise.shown) o['--answers'] = '';
    var answer = ask(o);
    if (answer.fault) {
      showFault(answer, false);
      return;
    }
    state.handout = answer.handout;
    var old = $('feuille');
    if (old) old.remove();
    var frame = document.createElement('iframe');
    frame.id = 'feuille';
    frame.title = t().imprimer;
    frame.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0';
    frame.onload = function () {
      state.printed = (state.printed || 0) + 1;
      if (!window.simdisqueLabNoPrint) frame.contentWindow.print();
    };
    frame.srcdoc = answer.handout;
    document.body.appendChild(frame);
  }

  // --- Laying the answers out ----------------------------------------------------------

  function shownName(labName) {
    var d = describedAs(labName);
    return d ? d.name : labName;
  }

  function twoDecimals(v) { return v.toFixed(2).replace('.', t().decimal); }

  // A time of the lab's, as the page's language writes a decimal.
  function msText(v) { return String(v).replace('.', t().decimal) + ' ms'; }

  // The average seek the lab gives, or, from a lab without steps, the movement over the
  // requests served, which is how it is defined.
  function averageSeek(s) {
    if (s.average_seek !== undefined) return s.average_seek;
    return s.served ? s.head_movement / s.served : null;
  }

  function cell(row, text, cls) {
    var c = document.createElement(row.parentNode && row.parentNode.tagName === 'THEAD' ? 'th' : 'td');
    c.textContent = text;
    if (cls) c.className = cls;
    row.appendChild(c);
    return c;
  }

  function render() {
    var strategies = state.answer.results.strategies;
    drawChart();
    var body = $('resume').querySelector('tbody');
    body.textContent = '';
    state.services = 0;
    var timed = state.answer.results.cylinder_time_ms !== undefined;
    $('colonne-temps').hidden = !timed;
    strategies.forEach(function (s) {
      state.services = Math.max(state.services, s.order.length);
      var row = body.insertRow();
      var name = cell(row, '', 'nom');
      var swatch = document.createElement('span');
      swatch.className = 'pastille';
      swatch.style.background = colourOf(s.name);
      name.appendChild(swatch);
      name.appendChild(document.createTextNode(shownName(s.name)));
      cell(row, String(s.head_movement), 'nombre movement');
      if (timed) cell(row, msText(s.head_movement_ms), 'nombre time');
      var a = averageSeek(s);
      cell(row, a === null ? '—' : twoDecimals(a), 'nombre average');
      var order = [headCylinder()].concat(s.order.slice(0, ORDER_SHOWN)).join(' ');
      if (s.order.length > ORDER_SHOWN)
        order += ' ' + t().ordreSuite(grouped(s.order.length - ORDER_SHOWN));
      cell(row, order, 'ordre');
    });
    drawSteps();
    moveCursor(-1);
  }

  function headCylinder() { return $('head').value.trim(); }

  // The policy's colour, as the chart's panel title gives it.
  function colourOf(labName) {
    var svg = $('graphique').querySelector('svg');
    var panel = svg && svg.querySelector('g.panel[data-policy="' + labName + '"] text');
    return panel ? panel.getAttribute('fill') : '#888';
  }

  function drawChart() {
    var holder = $('graphique');
    holder.textContent = '';
    var svg = new DOMParser().parseFromString(state.answer.chart, 'image/svg+xml').documentElement;
    holder.appendChild(document.importNode(svg, true));
  }

  // Each policy's steps table: its caption, its head and its foot at once, its rows as
  // they are asked for (drawStepRows).
  function drawSteps() {
    var holder = $('pas');
    holder.textContent = '';
    state.stepTables = [];
    state.answer.results.strategies.forEach(function (s) {
      var table = document.createElement('table');
      table.setAttribute('data-policy', s.name);
      var caption = table.createCaption();
      caption.textContent = shownName(s.name);
      var described = describedAs(s.name);
      if (described && described.variant) {
        var small = document.createElement('small');
        small.textContent = ' (' + described.variant + ')';
        caption.appendChild(small);
      }
      var head = table.createTHead().insertRow();
      // A lab without per-request steps gives the order alone: from and to.
      var columns = [t().de, t().vers];
      if (s.steps) columns.push(t().distance, t().cumul);
      var timed = s.steps && s.steps.length && s.steps[0].distance_ms !== undefined;
      if (timed) columns.push(t().tempsPas, t().tempsCumul);
      columns.forEach(function (h) {
        var th = document.createElement('th');
        th.textContent = h;
        head.appendChild(th);
      });
      var lazy = { body: table.createTBody(), s: s, timed: timed, from: headCylinder(),
                   rows: s.steps ? s.steps.length : s.order.length, drawn: 0, served: 0,
                   more: null };
      var foot = table.createTFoot();
      if (lazy.rows > STEP_ROWS) {
        var more = cell(foot.insertRow(), '');
        more.colSpan = columns.length;
        lazy.more = document.createElement('button');
        lazy.more.type = 'button';
        lazy.more.className = 'more-steps';
        lazy.more.addEventListener('click', function () {
          drawStepRows(lazy, lazy.drawn + STEP_MORE, -1);
        });
        more.appendChild(lazy.more);
      }
      var a = averageSeek(s);
      if (a !== null) {
        var c = cell(foot.insertRow(), t().moyenneLigne(s.head_movement, s.served, twoDecimals(a)));
        c.colSpan = columns.length;
        c.className = 'average-line';
      }
      drawStepRows(lazy, STEP_ROWS, -1);
      state.stepTables.push(lazy);
      holder.appendChild(table);
    });
  }

  // Draws a table's next rows, up to row `rows` and at least as far as the service
  // `service`, then says on its button how many are left.
  function drawStepRows(lazy, rows, service) {
    var s = lazy.s;
    while (lazy.drawn < lazy.rows && (lazy.drawn < rows || lazy.served <= service)) {
      var row = lazy.body.insertRow();
      if (s.steps) {
        var step = s.steps[lazy.drawn];
        [step.from, step.to, step.distance, step.cumulative].forEach(function (v) {
          cell(row, String(v));
        });
        if (lazy.timed) {
          cell(row, String(step.distance_ms).replace('.', t().decimal));
          cell(row, String(step.cumulative_ms).replace('.', t().decimal));
        }
        if (step.request === null) {
          row.className = 'trajet';
          row.title = t().trajet;
        } else {
          row.setAttribute('data-service', String(lazy.served++));
        }
      } else {
        var to = s.order[lazy.drawn];
        cell(row, String(lazy.from));
        cell(row, String(to));
        row.setAttribute('data-service', String(lazy.served++));
        lazy.from = to;
      }
      lazy.drawn++;
    }
    if (!lazy.more) return;
    if (lazy.drawn >= lazy.rows) {
      lazy.more.closest('tr').remove();
      lazy.more = null;
      return;
    }
    lazy.more.textContent = t().plusDePas(grouped(Math.min(STEP_MORE, lazy.rows - lazy.drawn)),
                                          grouped(lazy.drawn), grouped(lazy.rows));
  }

  // --- The cursor ------------------------------------------------------------------------

  // Where a panel's service k is, in the chart's pixels: the head's path is drawn in the
  // chart's own units (cylinder, tick) under a transform, which places the policy's logged
  // service (tick, cylinder) as the chart placed its dot, to its tenth of a pixel. The dots
  // themselves cannot say: services in the same few pixels (a cylinder asked twice in a
  // row, a long queue's crowd) are drawn as one dot, and the cursor went to a later one.
  function servicePlace(panel, k) {
    var path = panel.querySelector('path.head-path');
    var name = panel.getAttribute('data-policy');
    var s = state.answer.results.strategies.filter(function (x) { return x.name === name; })[0];
    var m = path && /translate\(([^,]+),([^)]+)\) scale\(([^,]+),([^)]+)\)/.exec(
      path.getAttribute('transform'));
    if (!m || !s || !s.log || !s.log.length) return null;
    var service = s.log[Math.min(k, s.log.length - 1)];
    var tenth = function (v) { return Math.round(v * 10) / 10; };
    return [tenth(parseFloat(m[1]) + service[1] * parseFloat(m[3])),
            tenth(parseFloat(m[2]) + service[0] * parseFloat(m[4]))];
  }

  var SVG_NS = 'http://www.w3.org/2000/svg';

  function moveCursor(k) {
    state.cursor = Math.max(-1, Math.min(k, state.services - 1));
    var svg = $('graphique').querySelector('svg');
    if (svg) {
      svg.querySelectorAll('.cursor').forEach(function (e) { e.remove(); });
      svg.querySelectorAll('g.panel').forEach(function (panel) {
        var plot = panel.querySelector('rect.plot');
        var dot = plot && state.cursor >= 0 ? servicePlace(panel, state.cursor) : null;
        if (!dot) return;
        var x0 = parseFloat(plot.getAttribute('x'));
        var width = parseFloat(plot.getAttribute('width'));
        var g = document.createElementNS(SVG_NS, 'g');
        g.setAttribute('class', 'cursor');
        var line = document.createElementNS(SVG_NS, 'line');
        line.setAttribute('x1', x0);
        line.setAttribute('x2', x0 + width);
        line.setAttribute('y1', dot[1]);
        line.setAttribute('y2', dot[1]);
        line.setAttribute('stroke', '#e0a000');
        line.setAttribute('stroke-width', '1.5');
        line.setAttribute('stroke-dasharray', '5 3');
        var ring = document.createElementNS(SVG_NS, 'circle');
        ring.setAttribute('cx', dot[0]);
        ring.setAttribute('cy', dot[1]);
        ring.setAttribute('r', '8');
        ring.setAttribute('fill', 'none');
        ring.setAttribute('stroke', '#e0a000');
        ring.setAttribute('stroke-width', '3');
        g.appendChild(line);
        g.appendChild(ring);
        panel.appendChild(g);
      });
    }
    document.querySelectorAll('#pas tr.allume').forEach(function (r) { r.classList.remove('allume'); });
    if (state.cursor >= 0) {
      (state.stepTables || []).forEach(function (lazy) { drawStepRows(lazy, 0, state.cursor); });
      document.querySelectorAll('#pas tr[data-service="' + state.cursor + '"]').forEach(function (r) {
        r.classList.add('allume');
      });
    }
    $('position').textContent = t().position(state.cursor, state.services);
    $('precedent').disabled = state.cursor < 0;
    $('suivant').disabled = state.cursor >= state.services - 1;
  }

  function updatePlayButton() {
    $('jouer').textContent = state.playing ? t().pause : t().jouer;
  }

  function stopPlaying() {
    if (state.playing) clearInterval(state.playing);
    state.playing = null;
    updatePlayButton();
  }

  function togglePlay() {
    if (state.playing) return stopPlaying();
    if (state.cursor >= state.services - 1) moveCursor(-1);
    state.playing = setInterval(function () {
      moveCursor(state.cursor + 1);
      if (state.cursor >= state.services - 1) stopPlaying();
    }, PLAY_PERIOD_MS);
    updatePlayButton();
  }

  // --- Downloads -------------------------------------------------------------------------

  function download(text, type, name) {
    var url = URL.createObjectURL(new Blob([text], { type: type }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function fileStem() {
    return 'simdisque-queue-head' + headCylinder();
  }

  // --- Wiring ----------------------------------------------------------------------------

  function start() {
    describePolicies();
    buildPolicyBoxes();
    // The language first, so that what the link says wrong is said in it: the link is read
    // for its lang= (decoded and the last one given, as every key), then again in it.
    var lang = readFragment().lang;
    if (lang === 'en' || lang === 'fr') state.lang = lang;
    state.problems = [];
    state.problemsLeftOut = 0;
    var pairs = readFragment();
    if (pairs.lang !== undefined && pairs.lang !== 'en' && pairs.lang !== 'fr')
      noteProblem(t().langueInconnue(shortened(pairs.lang)));
    if (pairs.mode !== undefined) noteProblem(t().modeInconnu(shortened(pairs.mode)));
    // An exercise's seed poses its own queue, head and sweep: what the link also gave of
    // them is said to be left aside, not dropped unsaid.
    var posed = ['queue', 'head', 'direction', 'previous'].filter(function (k) {
      return pairs.seed !== undefined && pairs[k] !== undefined;
    });
    if (posed.length) noteProblem(t().avecGraine(posed));
    $('queue').value = '98,183,37,122,14,124,65,67';
    $('head').value = '53';
    $('cylinders').value = '200';
    fillForm(pairs);
    applyLanguage();
    if (state.problems.length) showMessage(t().lienMalForme(linkFaults()));

    $('direction').addEventListener('change', function () {
      $('previous').disabled = $('direction').value !== 'previous';
    });
    $('formulaire').addEventListener('submit', function (ev) {
      ev.preventDefault();
      state.exercise = null;
      $('sujet').hidden = true;
      setLink(formLink());
      compute(false);
    });
    $('hasard').addEventListener('click', function () {
      var words = new Uint32Array(2);
      crypto.getRandomValues(words);
      // A seed of up to 53 bits, so that the page's number is the lab's exactly.
      var seed = (words[0] & 0x1fffff) * 4294967296 + words[1];
      var size = $('size').value.trim() || '8';
      setLink('seed=' + seed + '&size=' + linkValue(size) +
              (cylinderTime() ? '&cylinder_time=' + encodeURIComponent(cylinderTime()) : '') +
              (state.lang === 'en' ? '&lang=en' : ''));
      if (poseExercise(seed, size, $('cylinders').value.trim(), false)) compute(false);
    });
    $('reponses').addEventListener('click', function () {
      if (state.exercise) state.exercise.shown = true;
      $('corrige').hidden = false;
      $('reponses').hidden = true;
      showStatement();
    });
    $('imprimer').addEventListener('click', printHandout);
    $('langue').addEventListener('click', function () {
      state.lang = state.lang === 'fr' ? 'en' : 'fr';
      var fragment = location.hash.replace(/^#/, '').split('&').filter(function (p) {
        return p && p.indexOf('lang=') !== 0;
      });
      if (state.lang === 'en') fragment.push('lang=en');
      setLink(fragment.join('&'));
      applyLanguage();
      showStatement();
      if (state.answer) {
        // The chart's words are the lab's: it draws them again in the page's language.
        var cursor = state.cursor;
        compute(false, state.asked);
        moveCursor(cursor);
      } else if (state.fault) {
        showFault(state.fault.answer, state.fault.fromLink);
      }
    });
    $('jouer').addEventListener('click', togglePlay);
    $('suivant').addEventListener('click', function () { stopPlaying(); moveCursor(state.cursor + 1); });
    $('precedent').addEventListener('click', function () { stopPlaying(); moveCursor(state.cursor - 1); });
    $('debut').addEventListener('click', function () { stopPlaying(); moveCursor(-1); });
    $('telecharger-svg').addEventListener('click', function () {
      if (state.answer) download(state.answer.chart, 'image/svg+xml', fileStem() + '.svg');
    });
    $('telecharger-csv').addEventListener('click', function () {
      if (state.answer) download(state.answer.csv, 'text/csv', fileStem() + '-steps.csv');
    });

    if (pairs.seed !== undefined) {
      if (poseExercise(pairs.seed, pairs.size || '8', pairs.cylinders, true)) compute(true);
    } else {
      compute(true);
    }
  }

  // The link's mode: lab.html#mode=modelled runs the modelled disk (lab_modelled.js), any
  // other link the textbook queues. A change of mode in the link (the header's link to the
  // other mode) loads the page again in that mode.
  function modelledMode() {
    return location.hash.replace(/^#/, '').split('&').indexOf('mode=modelled') >= 0;
  }
  var modelled = modelledMode();
  window.addEventListener('hashchange', function () {
    if (modelledMode() !== modelled) location.reload();
    else if (modelled && state.module) window.simdisqueLabModelled.fromLink();
  });

  if (typeof WebAssembly !== 'object') {
    showMessage(texts.fr.sansWasm + ' — ' + texts.en.sansWasm);
    state.etat = 'sans-wasm';
    return;
  }
  var script = document.createElement('script');
  script.src = 'lab_module.js';
  script.onload = function () {
    SimdisqueLab().then(function (m) {
      state.module = m;
      if (modelled) window.simdisqueLabModelled.start(m, state, {
        ask: askModule, download: download, grouped: groupedIn, shortened: shortenedIn,
        showMessage: showMessage,
      });
      else start();
    });
  };
  script.onerror = function () {
    showMessage(texts.fr.nonCharge + ' — ' + texts.en.nonCharge);
    state.etat = 'non-charge';
  };
  document.head.appendChild(script);
})();
