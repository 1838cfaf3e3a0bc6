// The lab page's modelled mode (lab.html#mode=modelled): the modelled disk (a seek curve, a
// turning platter, transfer times) run in the page by the lab module, called once a run, and
// animated from that run's rows alone: each policy's platter seen from above with its arm and
// its pending requests, the per-request table growing as the played time passes each end, and
// the response-time distributions. lab.js loads the module and hands it here when the link
// asks for this mode. The browser tests read window.simdisqueLab.modelled.
(function () {
  'use strict';

  var LINK_KEYS = ['mode', 'lang', 'disk', 'cylinders', 'heads', 'sectors', 'rpm', 'seek',
                   'overhead', 'phase', 'start', 'direction', 'policies', 'requests', 'seed',
                   'count', 'rate', 'size'];
  // The disk's fields a link may override, with the module's option and the preset's key.
  var GEOMETRY = [
    { key: 'cylinders', option: '--cylinders', field: 'cylinders' },
    { key: 'heads', option: '--heads', field: 'heads' },
    { key: 'sectors', option: '--sectors', field: 'sectors_per_track' },
    { key: 'rpm', option: '--rpm', field: 'rpm' },
    { key: 'seek', option: '--seek', field: 'seek' },
    { key: 'overhead', option: '--overhead', field: 'overhead_ms' },
    { key: 'phase', option: '--phase', field: 'phase_sectors' },
  ];
  var DEFAULTS = { disk: 'ostep', policies: 'fcfs,sstf,satf', seed: '1', count: '20', rate: '2',
                   size: '1', start: '0', direction: 'up' };
  var SPEEDS = [0.25, 0.5, 1, 2, 4, 8, 16];
  var SPEED_NAMES = ['¼', '½', '1', '2', '4', '8', '16'];
  // What a person can read of a table at once: its last TABLE_ROWS rows are in the page, the
  // CSV holds them all.
  var TABLE_ROWS = 200;
  var PROBLEMS_SHOWN = 10;
  // While playing, a frame at most every FRAME_MS of wall time: 30 a second keeps the tab's
  // share of a core small, and the disk's motion reads as well as at 60.
  var FRAME_MS = 1000 / 30;
  // How long (wall time at 1×) the mark of a request just served stays on its platter.
  var SERVED_MARK_S = 0.6;
  // The most pending requests a platter draws, the next to be served: beyond, a saturated
  // run's queue is a crowd that more dots do not make clearer, and each hundred more cost
  // the tab about 1 % of a core while playing.
  var PENDING_DRAWN = 200;
  // Past this many pending requests, a platter's are a crowd.
  var CROWD = 150;
  // Each policy's marker shape and line dash, by its place in the run, so that a print in
  // black and white still tells the policies apart.
  var SHAPES = ['circle', 'square', 'triangle', 'diamond'];
  var DASHES = [[], [9, 4], [2, 3], [12, 4, 2, 4]];

  var texts = {
    fr: {
      titre: 'simdisque — Laboratoire : disque modélisé',
      sousTitre: 'Un disque modélisé servi par quatre stratégies au plus, requête par requête.',
      programme: 'Le programme',
      autreLangue: 'English',
      autreMode: 'Files du manuel',
      disque: 'Disque',
      disqueTitre: 'Disque et charge',
      cylindres: 'Cylindres', tetes: 'Têtes', secteurs: 'Secteurs par piste',
      rpm: 'Tours par minute', recherche: 'Courbe de recherche', surcout: 'Surcoût (ms)',
      phase: 'Phase (secteurs)', depart: 'Bras sur le cylindre', sens: 'Premier balayage',
      montant: 'vers les grands cylindres', descendant: 'vers le cylindre 0',
      strategies: 'Stratégies (quatre au plus)',
      charge: 'Charge', tiree: 'tirée au hasard', liste: 'liste de requêtes',
      requetes: 'Requêtes (BLOC ou TEMPS_MS:BLOC, séparés par des virgules)',
      graine: 'Graine', nombre: 'Requêtes', debit: 'Requêtes par seconde',
      taille: 'Secteurs par requête',
      lancer: 'Lancer',
      plateaux: 'Les plateaux vus de dessus',
      jouer: '▶ Lecture (p)', pause: '❚❚ Pause (p)',
      precedent: '◀ Événement précédent (b)', suivant: 'Événement suivant ▶ (n)',
      debut: 'Début', plusLent: '− (-)', plusVite: '+ (+)',
      vitesse: function (s) { return 'vitesse ' + s + '×'; },
      echelle: function (n) { return '1× = 1 s pour ' + n + ' ms de disque'; },
      temps: function (t, end) { return 't = ' + t + ' / ' + end + ' ms'; },
      ligneTemps: 'Temps joué',
      csv: 'Télécharger les requêtes (CSV)',
      json: 'Télécharger les résultats (JSON)',
      fichier: 'Télécharger requests.txt',
      commande: 'La même exécution en ligne de commande : ',
      commandeFichier: ' (dans un dossier qui contient requests.txt)',
      tableau: 'Requête par requête',
      distribution: 'Distribution des temps de réponse',
      axeX: 'temps de réponse (ms)', axeY: 'part des requêtes servies',
      colonnes: ['requête', 'bloc', 'cylindre', 'secteur', 'début', 'recherche', 'rotation',
                 'transfert', 'fin', 'réponse'],
      masquees: function (n) {
        return n + ' requêtes servies plus tôt ne sont pas montrées ici : le CSV les a toutes.';
      },
      servies: function (n, total) { return n + ' / ' + total + ' servies'; },
      attente: function (n) { return n + ' en attente'; },
      foule: function (n) {
        return 'Au-delà de ' + n + ' requêtes en attente, un plateau dessine les ' + n +
               ' prochaines à servir.';
      },
      lienMalForme: function (quoi) { return 'Le lien est mal formé : ' + quoi + '.'; },
      cleInconnue: function (c) { return 'la clé « ' + c + ' » est inconnue'; },
      sansValeur: function (c) { return '« ' + c + ' » n\'a pas de valeur'; },
      encodage: 'encodage d\'URL invalide',
      langueInconnue: function (c) { return 'la langue « ' + c + ' » n\'est pas parlée (en ou fr)'; },
      modeInconnu: function (c) { return 'le mode « ' + c + ' » est inconnu (modelled)'; },
      strategieInconnue: function (c) { return 'la stratégie « ' + c + ' » est inconnue'; },
      sensInconnu: function (c) { return 'direction= vaut up ou down, pas « ' + c + ' »'; },
      requeteMalFormee: function (c) {
        return 'requests= : « ' + c + ' » n\'est ni un BLOC ni TEMPS_MS:BLOC';
      },
      requetesEtTirage: function (keys) {
        return 'requests= pose ses propres requêtes : ' + keys.join('=, ') + '= laissé de côté';
      },
      tropDeRequetes: function (n, max) {
        return 'requests : ' + n + ' requêtes, quand la page en prend ' + max + ' au plus';
      },
      autresFautes: function (n) { return 'et ' + n + ' autres'; },
      panne: function (e) { return 'le module du laboratoire a échoué (' + e + ')'; },
      refus: function (f) { return 'Le laboratoire refuse : ' + f + '.'; },
      sansPorte: 'Ce module du laboratoire (lab_module.js) ne sait pas faire tourner le disque ' +
                 'modélisé : reconstruisez la page.',
      caracteres: function (n) { return n + ' caractères'; },
      milliers: '\u202f',
      decimal: ',',
    },
    en: {
      titre: 'simdisque — Lab: the modelled disk',
      sousTitre: 'A modelled disk served by up to four policies, request by request.',
      programme: 'The program',
      autreLangue: 'Français',
      autreMode: 'Textbook queues',
      disque: 'Disk',
      disqueTitre: 'Disk and workload',
      cylindres: 'Cylinders', tetes: 'Heads', secteurs: 'Sectors a track',
      rpm: 'Revolutions a minute', recherche: 'Seek curve', surcout: 'Overhead (ms)',
      phase: 'Phase (sectors)', depart: 'Arm on cylinder', sens: 'First sweep',
      montant: 'toward higher cylinders', descendant: 'toward cylinder 0',
      strategies: 'Policies (four at most)',
      charge: 'Workload', tiree: 'generated', liste: 'a list of requests',
      requetes: 'Requests (BLOCK or TIME_MS:BLOCK, separated by commas)',
      graine: 'Seed', nombre: 'Requests', debit: 'Requests a second',
      taille: 'Sectors a request',
      lancer: 'Run',
      plateaux: 'The platters seen from above',
      jouer: '▶ Play (p)', pause: '❚❚ Pause (p)',
      precedent: '◀ Previous event (b)', suivant: 'Next event ▶ (n)',
      debut: 'Start', plusLent: '− (-)', plusVite: '+ (+)',
      vitesse: function (s) { return 'speed ' + s + '×'; },
      echelle: function (n) { return '1× = 1 s for ' + n + ' ms of disk'; },
      temps: function (t, end) { return 't = ' + t + ' / ' + end + ' ms'; },
      ligneTemps: 'Played time',
      csv: 'Download the requests (CSV)',
      json: 'Download the results (JSON)',
      fichier: 'Download requests.txt',
      commande: 'The same run on the command line: ',
      commandeFichier: ' (in a folder holding requests.txt)',
      tableau: 'Request by request',
      distribution: 'Response-time distribution',
      axeX: 'response time (ms)', axeY: 'fraction of the requests served',
      colonnes: ['request', 'block', 'cylinder', 'sector', 'start', 'seek', 'rotation',
                 'transfer', 'end', 'response'],
      masquees: function (n) {
        return n + ' requests served earlier are not shown here: the CSV holds them all.';
      },
      servies: function (n, total) { return n + ' / ' + total + ' served'; },
      attente: function (n) { return n + ' pending'; },
      foule: function (n) {
        return 'Past ' + n + ' requests pending, a platter draws the ' + n +
               ' next to be served.';
      },
      lienMalForme: function (what) { return 'The link is malformed: ' + what + '.'; },
      cleInconnue: function (c) { return 'the key "' + c + '" is unknown'; },
      sansValeur: function (c) { return '"' + c + '" has no value'; },
      encodage: 'bad URL encoding',
      langueInconnue: function (c) { return 'the language "' + c + '" is not spoken (en or fr)'; },
      modeInconnu: function (c) { return 'the mode "' + c + '" is unknown (modelled)'; },
      strategieInconnue: function (c) { return 'the policy "' + c + '" is unknown'; },
      sensInconnu: function (c) { return 'direction= is up or down, not "' + c + '"'; },
      requeteMalFormee: function (c) {
        return 'requests=: "' + c + '" is neither a BLOCK nor TIME_MS:BLOCK';
      },
      requetesEtTirage: function (keys) {
        return 'requests= poses its own requests: ' + keys.join('=, ') + '= left aside';
      },
      tropDeRequetes: function (n, max) {
        return 'requests: ' + n + ' requests, where the page takes ' + max + ' at most';
      },
      autresFautes: function (n) { return 'and ' + n + ' more'; },
      panne: function (e) { return 'the lab module failed (' + e + ')'; },
      refus: function (f) { return 'The lab refuses: ' + f + '.'; },
      sansPorte: 'This lab module (lab_module.js) cannot run the modelled disk: build the page ' +
                 'again.',
      caracteres: function (n) { return n + ' characters'; },
      milliers: ',',
      decimal: '.',
    },
  };
  // The CSV's cells each table column shows, in the table's order.
  var TABLE_CELLS = ['request', 'block', 'cylinder', 'sector', 'start_ms', 'seek_ms',
                     'latency_ms', 'transfer_ms', 'end_ms', 'response_ms'];

  var $ = function (id) { return document.getElementById(id); };
  var lang = 'fr';
  var module = null;
  var page = null; // lab.js's tools (start)
  var described = null;       // the module's describe() answer
  var policyByKey = {};       // its policies by key
  var chosen = [];            // the policies the form holds, in the order they are run
  var run = null;             // the run shown: the answer's disk and the parsed rows
  var platters = [];          // each policy's canvas and its cached layers
  var cdf = null;             // the distributions' canvas
  var shownFault = null;      // the refusal shown, to say it again in the other language
  var fromLinkProblems = [];  // what the link got wrong, to say it again too
  var problemsLeftOut = 0;
  var problemSayers = [];
  var frameAsked = false;
  var lastWall = 0;
  var lastFrame = 0;
  var speedIndex = 2;
  var lastClock = 0;
  var CLOCK_PERIOD_MS = 250;
  var lastTables = 0;
  var TABLES_PERIOD_MS = 500;

  // What the tests read, and the controls they press.
  var api = {
    ready: false, fault: null, problems: [], command: [], requestFile: null, csv: '',
    results: null, time_ms: 0, playing: false, speed: 1, end_ms: 0,
    play: function () { play(); }, pause: function () { pause(); },
    next: function () { step(1); }, back: function () { step(-1); },
    seek: function (ms) { pause(); seekTo(ms); },
    faster: function () { setSpeed(speedIndex + 1); },
    slower: function () { setSpeed(speedIndex - 1); },
  };
  // The CSV's rows as objects of its cells, as written: an array whose rows are read from
  // the CSV as they are asked for, so that the page keeps nothing beside the CSV's text and
  // its typed arrays.
  Object.defineProperty(api, 'rows', {
    enumerable: true,
    get: function () { return run ? run.rowsView : []; },
  });

  function rowsView() {
    var index = function (prop) {
      if (typeof prop !== 'string' || !/^(0|[1-9]\d*)$/.test(prop)) return -1;
      var i = +prop;
      return i < run.n ? i : -1;
    };
    var shown = run;
    return new Proxy([], {
      get: function (target, prop, receiver) {
        if (prop === 'length') return shown.n;
        var i = index(prop);
        if (i < 0) return Reflect.get(target, prop, receiver);
        var cells = shown.csv.slice(shown.lineStart[i], shown.lineEnd[i]).split(',');
        var o = {};
        shown.header.forEach(function (h, k) { o[h] = cells[k]; });
        return o;
      },
      has: function (target, prop) { return index(prop) >= 0 || Reflect.has(target, prop); },
      ownKeys: function () {
        var keys = [];
        for (var i = 0; i < shown.n; i++) keys.push(String(i));
        keys.push('length');
        return keys;
      },
      getOwnPropertyDescriptor: function (target, prop) {
        if (prop === 'length') return { value: shown.n, writable: true, enumerable: false,
                                        configurable: false };
        var i = index(prop);
        if (i < 0) return undefined;
        return { value: this.get(target, prop), writable: false, enumerable: true,
                 configurable: true };
      },
    });
  }

  function t() { return texts[lang]; }

  // Counts and quotations as the textbook mode writes them (lab.js), in this mode's words.
  function grouped(n) { return page.grouped(t(), n); }
  function shortened(text) { return page.shortened(t(), text); }

  // A time as the page prints it: to a thousandth of a ms at most, in the page's decimals.
  function msText(v) {
    var s = String(Math.round(v * 1000) / 1000);
    return s.replace('.', t().decimal);
  }

  function showMessage(text) { page.showMessage(text); }

  // --- The module -------------------------------------------------------------------------

  // A JSON request handed to the modelled door, in its own room (the textbook mode's way,
  // lab.js), its answer read back as JSON.
  function ask(request) {
    try {
      return page.ask(module, '_simdisque_lab_modelled', request);
    } catch (e) {
      // The module answers every fault in words; anything else it throws is said as what
      // it is, so that the page never stays silent.
      return { fault: texts.en.panne(String(e)), fault_fr: texts.fr.panne(String(e)) };
    }
  }

  function describe() {
    return JSON.parse(module.UTF8ToString(module._simdisque_lab_modelled_describe()));
  }

  // --- The link -----------------------------------------------------------------------------

  // A fault of the link, kept as the words that say it in either language; past the first
  // few, only counted.
  function noteProblem(say) {
    if (problemSayers.length < PROBLEMS_SHOWN) {
      problemSayers.push(say);
      api.problems.push(say(t()));
    } else {
      problemsLeftOut++;
    }
  }

  function forgetProblems() {
    problemSayers = [];
    api.problems = [];
    problemsLeftOut = 0;
  }

  function linkFaults(refusal) {
    var said = api.problems.slice();
    if (problemsLeftOut) said.push(t().autresFautes(grouped(problemsLeftOut)));
    if (refusal) said.push(refusal);
    return said.join(' ; ');
  }

  // The fragment's pairs (the last of each key); what cannot be read is noted.
  function readFragment(note) {
    var pairs = {};
    var fragment = location.hash.replace(/^#/, '');
    fragment.split('&').forEach(function (part) {
      if (!part) return;
      var at = part.indexOf('=');
      var key = at < 0 ? part : part.slice(0, at);
      var value;
      try {
        key = decodeURIComponent(key);
        value = at < 0 ? null : decodeURIComponent(part.slice(at + 1));
      } catch (e) {
        if (note) noteProblem(function (tt) { return tt.encodage + ' (' + shortened(part) + ')'; });
        return;
      }
      if (LINK_KEYS.indexOf(key) < 0) {
        if (note) noteProblem(function (tt) { return tt.cleInconnue(shortened(key)); });
      } else if (value === null || value === '') {
        if (note) noteProblem(function (tt) { return tt.sansValeur(key); });
      } else {
        pairs[key] = value;
      }
    });
    return pairs;
  }

  // A policy as a link or the form names it: its key or its name, in any case, or another
  // name the module gives for it.
  function findPolicy(name) {
    var n = name.trim().toLowerCase();
    for (var i = 0; i < described.policies.length; i++) {
      var p = described.policies[i];
      if (p.key === n || p.name.toLowerCase() === n) return p;
      if ((p.aliases || []).some(function (a) { return a.toLowerCase() === n; })) return p;
    }
    return null;
  }

  // "fcfs,bsatf:8": the policies in their order, each once, with the parameter given.
  function readPolicies(text, note) {
    var out = [];
    text.split(',').forEach(function (entry) {
      if (!entry.trim()) return;
      var colon = entry.indexOf(':');
      var name = colon < 0 ? entry : entry.slice(0, colon);
      var p = findPolicy(name);
      if (!p) {
        if (note) noteProblem(function (tt) { return tt.strategieInconnue(shortened(entry)); });
        return;
      }
      if (out.some(function (c) { return c.key === p.key; })) return;
      out.push({ key: p.key, parameter: colon < 0 ? '' : entry.slice(colon + 1).trim() });
    });
    return out;
  }

  // A list of requests as a link or the form writes it ("10,5:18"): each entry's time and
  // block, the entries that are neither left out (and said, from a link).
  function readRequests(text, note) {
    var out = [];
    text.split(/[\s,]+/).forEach(function (entry) {
      if (!entry) return;
      var m = /^(?:(\d+(?:\.\d+)?):)?(\d+)$/.exec(entry);
      if (!m) {
        if (note) noteProblem(function (tt) { return tt.requeteMalFormee(shortened(entry)); });
        return;
      }
      out.push([m[1] === undefined ? '0' : m[1], m[2]]);
    });
    return out;
  }

  function fillForm(pairs) {
    var disk = pairs.disk || DEFAULTS.disk;
    var select = $('m-disk');
    if (!described.presets.some(function (p) { return p.name === disk; })) {
      // A name the page has no preset for goes to the module as the link gave it, which
      // names what it is (a described drive is refused by name).
      var o = document.createElement('option');
      o.value = disk;
      o.textContent = disk;
      o.className = 'asked';
      select.appendChild(o);
    }
    select.value = disk;
    GEOMETRY.forEach(function (g) { $('m-' + g.key).value = pairs[g.key] || ''; });
    showPlaceholders();
    $('m-start').value = pairs.start || DEFAULTS.start;
    var direction = pairs.direction || DEFAULTS.direction;
    if (direction !== 'up' && direction !== 'down') {
      noteProblem(function (tt) { return tt.sensInconnu(shortened(direction)); });
      direction = DEFAULTS.direction;
    }
    $('m-direction').value = direction;
    var policies = pairs.policies === undefined ? [] : readPolicies(pairs.policies, true);
    // A link that names no policy the page knows runs the defaults.
    chosen = policies.length ? policies : readPolicies(DEFAULTS.policies, false);
    showPolicies();
    var list = pairs.requests !== undefined;
    $('m-workload').value = list ? 'list' : 'generated';
    if (list) {
      var aside = ['seed', 'count', 'rate'].filter(function (k) { return pairs[k] !== undefined; });
      if (aside.length) noteProblem(function (tt) { return tt.requetesEtTirage(aside); });
      $('m-requests').value = readRequests(pairs.requests, true).map(function (r) {
        return r[0] === '0' ? r[1] : r[0] + ':' + r[1];
      }).join(',');
    }
    $('m-seed').value = pairs.seed || DEFAULTS.seed;
    $('m-count').value = pairs.count || DEFAULTS.count;
    $('m-rate').value = pairs.rate || DEFAULTS.rate;
    $('m-size').value = pairs.size || DEFAULTS.size;
    showWorkload();
  }

  function linkValue(v) { return encodeURIComponent(v).replace(/%2C/g, ',').replace(/%3A/g, ':'); }

  function policiesText() {
    return chosen.map(function (c) { return c.parameter ? c.key + ':' + c.parameter : c.key; })
      .join(',');
  }

  // The link of what the form holds.
  function formLink() {
    var parts = ['mode=modelled', 'disk=' + linkValue($('m-disk').value)];
    GEOMETRY.forEach(function (g) {
      var v = $('m-' + g.key).value.trim();
      if (v) parts.push(g.key + '=' + linkValue(v));
    });
    parts.push('start=' + linkValue($('m-start').value.trim()));
    parts.push('direction=' + $('m-direction').value);
    parts.push('policies=' + linkValue(policiesText()));
    if ($('m-workload').value === 'list') {
      parts.push('requests=' + linkValue(readRequests($('m-requests').value, false).map(
        function (r) { return r[0] === '0' ? r[1] : r[0] + ':' + r[1]; }).join(',')));
    } else {
      parts.push('seed=' + linkValue($('m-seed').value.trim()));
      parts.push('count=' + linkValue($('m-count').value.trim()));
      parts.push('rate=' + linkValue($('m-rate').value.trim()));
    }
    parts.push('size=' + linkValue($('m-size').value.trim()));
    if (lang === 'en') parts.push('lang=en');
    return parts.join('&');
  }

  // The module's request for what the form holds, or the page's own refusal of a list
  // longer than the module takes.
  function formRequest() {
    var o = { '--disk': $('m-disk').value };
    GEOMETRY.forEach(function (g) {
      var v = $('m-' + g.key).value.trim();
      if (v) o[g.option] = v;
    });
    o['--policies'] = policiesText();
    o['--start-cylinder'] = $('m-start').value.trim();
    o['--start-direction'] = $('m-direction').value;
    var size = $('m-size').value.trim();
    if ($('m-workload').value === 'list') {
      var requests = readRequests($('m-requests').value, false);
      if (requests.length > described.max_requests) {
        return { refused: { fault: texts.en.tropDeRequetes(requests.length, described.max_requests),
                            fault_fr: texts.fr.tropDeRequetes(requests.length,
                                                              described.max_requests) } };
      }
      return { options: o, requests: requests.map(function (r) {
        return r[0] + ' ' + r[1] + ' ' + size + ' R\n';
      }).join('') };
    }
    o['--seed'] = $('m-seed').value.trim();
    o['--count'] = $('m-count').value.trim();
    o['--arrivals'] = 'poisson:' + $('m-rate').value.trim();
    o['--request-size'] = size;
    return { options: o };
  }

  // --- The form -------------------------------------------------------------------------------

  function preset() {
    var name = $('m-disk').value;
    return described.presets.filter(function (p) { return p.name === name; })[0] || null;
  }

  function showPlaceholders() {
    var p = preset();
    GEOMETRY.forEach(function (g) {
      $('m-' + g.key).placeholder = p ? String(p[g.field]) : '';
    });
  }

  function showWorkload() {
    var list = $('m-workload').value === 'list';
    $('m-requests-label').hidden = !list;
    ['seed', 'count', 'rate'].forEach(function (k) { $('m-' + k + '-label').hidden = list; });
  }

  function buildPolicyBoxes() {
    var set = $('m-policies');
    described.policies.forEach(function (p) {
      var label = document.createElement('label');
      var box = document.createElement('input');
      box.type = 'checkbox';
      box.id = 'm-policy-' + p.key;
      box.addEventListener('change', function () {
        if (box.checked) chosen.push({ key: p.key, parameter: parameterOf(p) });
        else chosen = chosen.filter(function (c) { return c.key !== p.key; });
        showPolicies();
      });
      var name = document.createElement('span');
      name.id = 'm-policy-' + p.key + '-name';
      label.appendChild(box);
      label.appendChild(name);
      if (p.parameter) {
        var field = document.createElement('input');
        field.id = 'm-policy-' + p.key + '-parameter';
        field.size = 6;
        field.placeholder = p.parameter.default;
        field.autocomplete = 'off';
        field.addEventListener('input', function () {
          chosen.forEach(function (c) { if (c.key === p.key) c.parameter = field.value.trim(); });
        });
        label.appendChild(field);
      }
      set.appendChild(label);
    });
  }

  function parameterOf(p) {
    var field = $('m-policy-' + p.key + '-parameter');
    return field ? field.value.trim() : '';
  }

  // The boxes as `chosen` says; past four, the boxes left are disabled, as the module runs
  // four at most.
  function showPolicies() {
    var full = chosen.length >= described.max_policies;
    described.policies.forEach(function (p) {
      var c = chosen.filter(function (x) { return x.key === p.key; })[0];
      var box = $('m-policy-' + p.key);
      box.checked = !!c;
      box.disabled = full && !c;
      var field = $('m-policy-' + p.key + '-parameter');
      if (field && c) field.value = c.parameter;
    });
  }

  function applyLanguage() {
    document.documentElement.lang = lang;
    document.title = t().titre;
    document.querySelector('header [data-texte="titre"]').textContent = t().titre;
    document.querySelector('header [data-texte="sousTitre"]').textContent = t().sousTitre;
    $('lien-programme').textContent = t().programme;
    document.querySelectorAll('[data-modelled]').forEach(function (e) {
      var v = t()[e.getAttribute('data-modelled')];
      if (typeof v === 'string') e.textContent = v;
    });
    $('langue').textContent = t().autreLangue;
    $('langue').lang = lang === 'fr' ? 'en' : 'fr';
    $('lien-programme').href = 'index.html' + (lang === 'en' ? '#lang=en' : '');
    $('lien-mode').textContent = t().autreMode;
    $('lien-mode').href = '#' + (lang === 'en' ? 'lang=en' : '');
    described.policies.forEach(function (p) {
      $('m-policy-' + p.key + '-name').textContent = p[lang].name;
      $('m-policy-' + p.key).parentNode.title = p.help || '';
    });
    updateControls();
  }

  // --- A run ---------------------------------------------------------------------------------

  // Runs what the form holds: the module once, then the run's rows parsed once, and the
  // page drawn at time 0.
  function runForm(fromLink) {
    pause();
    var asked = formRequest();
    var answer = asked.refused || ask(asked.requests === undefined
      ? { options: asked.options } : { options: asked.options, requests: asked.requests });
    api.ready = false;
    if (answer.fault) {
      run = null;
      api.command = [];
      api.requestFile = null;
      api.csv = '';
      api.results = null;
      api.end_ms = 0;
      api.time_ms = 0;
      $('m-answer').hidden = true;
      shownFault = { answer: answer, fromLink: fromLink };
      sayFault();
      return;
    }
    shownFault = null;
    showMessage(fromLink && (api.problems.length || problemsLeftOut)
                ? t().lienMalForme(linkFaults()) : '');
    api.fault = null;
    api.command = answer.command;
    api.requestFile = asked.requests === undefined ? null : asked.requests;
    api.csv = answer.csv;
    api.results = answer.results;
    run = parseRun(answer);
    run.rowsView = rowsView();
    api.end_ms = run.end_ms;
    api.time_ms = 0;
    $('m-answer').hidden = false;
    showCommand();
    buildPlatters();
    $('m-crowd').hidden = true;
    $('m-crowd').textContent = t().foule(PENDING_DRAWN);
    buildTables();
    buildCdf();
    chooseScale();
    $('m-time').max = String(run.end_ms);
    showTime(true);
    api.ready = true;
  }

  function sayFault() {
    var a = shownFault.answer;
    var f = lang === 'fr' && a.fault_fr ? a.fault_fr : a.fault;
    api.fault = f;
    // A refusal of a link that was also misread is said after what it got wrong.
    var misread = shownFault.fromLink && (api.problems.length || problemsLeftOut);
    showMessage(misread ? t().lienMalForme(linkFaults(f)) : t().refus(f));
  }

  // A word of the command as a shell reads it back.
  function shellWord(w) {
    return /^[A-Za-z0-9_.,:\/=+@%-]+$/.test(w) ? w : "'" + w.replace(/'/g, "'\\''") + "'";
  }

  function showCommand() {
    $('m-command').textContent = t().commande + api.command.map(shellWord).join(' ') +
                                 (api.requestFile === null ? '' : t().commandeFichier);
    $('m-file').hidden = api.requestFile === null;
  }

  // The CSV read once into typed arrays, a row a line; each row's line is kept by its
  // offsets so that the table shows its cells as written.
  function parseRun(answer) {
    var csv = answer.csv;
    var firstEnd = csv.indexOf('\n');
    var header = csv.slice(0, firstEnd).split(',');
    var col = {};
    header.forEach(function (h, i) { col[h] = i; });
    var n = 0;
    for (var at = csv.indexOf('\n', firstEnd + 1); at >= 0; at = csv.indexOf('\n', at + 1)) n++;
    if (csv.length > firstEnd + 1 && csv.charAt(csv.length - 1) !== '\n') n++;
    var r = {
      n: n, header: header, col: col, csv: csv,
      lineStart: new Uint32Array(n), lineEnd: new Uint32Array(n),
      policy: new Uint8Array(n), request: new Uint32Array(n),
      arrival: new Float64Array(n), start: new Float64Array(n), end: new Float64Array(n),
      cylinder: new Float64Array(n), sector: new Float64Array(n), sectors: new Float64Array(n),
      seekMs: new Float64Array(n), latency: new Float64Array(n), transfer: new Float64Array(n),
      response: new Float64Array(n),
      names: [], policies: [], end_ms: 0,
    };
    var wanted = [['request', r.request], ['arrival_ms', r.arrival], ['start_ms', r.start],
                  ['end_ms', r.end], ['cylinder', r.cylinder], ['sector', r.sector],
                  ['sectors', r.sectors], ['seek_ms', r.seekMs], ['latency_ms', r.latency],
                  ['transfer_ms', r.transfer], ['response_ms', r.response]];
    var byColumn = new Array(header.length);
    wanted.forEach(function (w) { byColumn[col[w[0]]] = w[1]; });
    var policyColumn = col.policy;
    var pos = firstEnd + 1;
    for (var i = 0; i < n; i++) {
      var end = csv.indexOf('\n', pos);
      if (end < 0) end = csv.length;
      r.lineStart[i] = pos;
      r.lineEnd[i] = end;
      var c = 0;
      var cellStart = pos;
      for (var k = pos; k <= end; k++) {
        if (k < end && csv.charCodeAt(k) !== 44) continue;
        if (c === policyColumn) {
          var name = csv.slice(cellStart, k);
          var p = r.names.indexOf(name);
          if (p < 0) {
            p = r.names.length;
            r.names.push(name);
          }
          r.policy[i] = p;
        } else if (byColumn[c]) {
          byColumn[c][i] = +csv.slice(cellStart, k);
        }
        c++;
        cellStart = k + 1;
      }
      if (r.end[i] > r.end_ms) r.end_ms = r.end[i];
      pos = end + 1;
    }
    // Each policy's rows in the order served (the CSV's), with their ends, starts and
    // arrivals (sorted), and room to sort its responses for the distribution.
    r.names.forEach(function (name, p) {
      var count = 0;
      for (var i = 0; i < n; i++) if (r.policy[i] === p) count++;
      var rows = new Uint32Array(count);
      for (var j = 0, k = 0; j < n; j++) if (r.policy[j] === p) rows[k++] = j;
      var ends = new Float64Array(count);
      var starts = new Float64Array(count);
      var arrivals = new Float64Array(count);
      for (var m = 0; m < count; m++) {
        ends[m] = r.end[rows[m]];
        starts[m] = r.start[rows[m]];
        arrivals[m] = r.arrival[rows[m]];
      }
      arrivals.sort();
      r.policies.push({ name: name, rows: rows, ends: ends, starts: starts, arrivals: arrivals,
                        sorted: new Float64Array(count),
                        entry: entryOf(name, p) });
    });
    r.events = eventTimes(r);
    r.disk = diskOf(answer.disk);
    return r;
  }

  // The policy's description by the name the run prints ("BSATF:4" is BSATF), else by its
  // place in the form's list.
  function entryOf(name, p) {
    var bare = name.split(':')[0].toLowerCase();
    var found = described.policies.filter(function (d) { return d.name.toLowerCase() === bare; })[0];
    return found || policyByKey[(chosen[p] || {}).key] || null;
  }

  // Every time something happens to a request, over every policy, once each and sorted:
  // its arrival, its start, the end of its seek and of its rotation, its end.
  function eventTimes(r) {
    var all = new Float64Array(r.n * 5);
    for (var i = 0; i < r.n; i++) {
      all[5 * i] = r.arrival[i];
      all[5 * i + 1] = r.start[i];
      all[5 * i + 2] = r.end[i] - r.transfer[i] - r.latency[i];
      all[5 * i + 3] = r.end[i] - r.transfer[i];
      all[5 * i + 4] = r.end[i];
    }
    all.sort();
    var k = 0;
    for (var j = 0; j < all.length; j++) if (k === 0 || all[j] !== all[k - 1]) all[k++] = all[j];
    return all.slice(0, k);
  }

  // The disk as drawn: its geometry, the sector time and the seek curve's table as
  // distances and times (every distance, or those the module sampled).
  function diskOf(d) {
    var times = Float64Array.from(d.seek_ms);
    var distances = d.seek_distances ? Float64Array.from(d.seek_distances)
                                     : Float64Array.from(times, function (_, i) { return i; });
    return {
      cylinders: d.cylinders, heads: d.heads, sectors: d.sectors_per_track, rpm: d.rpm,
      overhead: d.overhead_ms, phase: d.phase_sectors, startCylinder: d.start_cylinder,
      sectorMs: 60000 / d.rpm / d.sectors_per_track, seekTimes: times, seekDistances: distances,
    };
  }

  function rowCells(i) {
    return run.csv.slice(run.lineStart[i], run.lineEnd[i]).split(',');
  }

  // The first index whose value is greater than v, in a sorted array.
  function upperBound(a, v) {
    var lo = 0, hi = a.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (a[mid] <= v) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // The first index whose value is v or more.
  function lowerBound(a, v) {
    var lo = 0, hi = a.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (a[mid] < v) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // The distance a seek has covered after tau ms: the distance whose time on the seek
  // curve is tau, between the table's entries as a straight line.
  function seekCovered(disk, tau) {
    var times = disk.seekTimes;
    var i = upperBound(times, tau) - 1;
    if (i < 0) return 0;
    if (i >= times.length - 1) return disk.seekDistances[times.length - 1];
    var span = times[i + 1] - times[i];
    var f = span > 0 ? (tau - times[i]) / span : 0;
    return disk.seekDistances[i] + f * (disk.seekDistances[i + 1] - disk.seekDistances[i]);
  }

  // Where a policy's arm is at time ms, in cylinders (fractional during a seek): on the
  // cylinder of the last request it started, or on its way there after the overhead.
  function armAt(pol, ms) {
    var disk = run.disk;
    var k = upperBound(pol.starts, ms) - 1;
    if (k < 0) return disk.startCylinder;
    var row = pol.rows[k];
    var to = run.cylinder[row];
    if (ms >= pol.ends[k]) return to;
    var from = k > 0 ? run.cylinder[pol.rows[k - 1]] : disk.startCylinder;
    var tau = ms - pol.starts[k] - disk.overhead;
    if (tau <= 0) return from;
    if (tau >= run.seekMs[row]) return to;
    var d = Math.min(seekCovered(disk, tau), Math.abs(to - from));
    return to >= from ? from + d : from - d;
  }

  // --- Playing ----------------------------------------------------------------------------

  // The base speed: 1× shows a mean service in about a second (a round number of disk ms a
  // second, 1, 2 or 5 times a power of ten), and never faster than the disk's real time.
  function chooseScale() {
    var total = 0;
    for (var i = 0; i < run.n; i++) total += run.end[i] - run.start[i];
    var mean = run.n ? total / run.n : 1000;
    var best = 1000;
    if (mean > 0 && mean < 1000) {
      var power = Math.pow(10, Math.floor(Math.log(mean) / Math.LN10));
      best = [1, 2, 5, 10].map(function (m) { return m * power; }).reduce(function (a, b) {
        return Math.abs(Math.log(b / mean)) < Math.abs(Math.log(a / mean)) ? b : a;
      });
      // A power of ten below 1 ms keeps its own digits (0.2, not 0.20000000000000004).
      best = +best.toPrecision(1);
    }
    run.msPerSecond = best;
    $('m-scale').textContent = t().echelle(msText(best));
  }

  function setSpeed(i) {
    speedIndex = Math.max(0, Math.min(SPEEDS.length - 1, i));
    api.speed = SPEEDS[speedIndex];
    updateControls();
  }

  function play() {
    if (!run || api.playing) return;
    if (api.time_ms >= run.end_ms) seekTo(0);
    api.playing = true;
    lastWall = performance.now();
    lastFrame = 0;
    updateControls();
    askFrame();
  }

  function pause() {
    if (!api.playing) return;
    api.playing = false;
    showTime(true);
    updateControls();
  }

  function step(way) {
    if (!run) return;
    pause();
    var e = run.events;
    var to;
    if (way > 0) {
      var i = upperBound(e, api.time_ms);
      to = i < e.length ? e[i] : run.end_ms;
    } else {
      var j = lowerBound(e, api.time_ms) - 1;
      to = j >= 0 ? e[j] : 0;
    }
    seekTo(to);
  }

  function seekTo(ms) {
    if (!run) return;
    api.time_ms = Math.max(0, Math.min(run.end_ms, +ms || 0));
    showTime(true);
  }

  // While playing, a frame every FRAME_MS by a timer: animation frames would wake the page
  // at the screen's rate, which costs the tab more than the drawing itself. A frame after a
  // seek or a step is drawn at the next animation frame.
  function askFrame() {
    if (frameAsked) return;
    frameAsked = true;
    if (api.playing && lastFrame) {
      setTimeout(function () { frame(performance.now()); },
                 Math.max(0, lastFrame + FRAME_MS - performance.now()));
    } else {
      requestAnimationFrame(frame);
    }
  }

  function frame(now) {
    frameAsked = false;
    if (api.playing) {
      lastFrame = now;
      var advance = (now - lastWall) / 1000 * run.msPerSecond * api.speed;
      lastWall = now;
      api.time_ms = Math.min(run.end_ms, api.time_ms + advance);
      if (api.time_ms >= run.end_ms) pause();
      showTime(false);
      if (api.playing) askFrame();
    }
    drawPlatters();
  }

  // The played time shown: the platters at the next frame; the time line, the clock, the
  // tables and the distribution at once, or while playing a few times a second at most,
  // as each costs the page a layout or a repaint of its box (the platters show the time at
  // every frame).
  function showTime(askDraw) {
    var now = performance.now();
    var all = askDraw || !api.playing;
    if (all || now - lastClock >= CLOCK_PERIOD_MS) {
      lastClock = now;
      $('m-clock').textContent = t().temps(msText(api.time_ms), msText(run.end_ms));
      var range = $('m-time');
      if (document.activeElement !== range || !askDraw) range.value = String(api.time_ms);
    }
    if (all || now - lastTables >= TABLES_PERIOD_MS) {
      lastTables = now;
      if (updateTables()) drawCdf();
    }
    if (askDraw) askFrame();
  }

  function updateControls() {
    $('m-play').textContent = api.playing ? t().pause : t().jouer;
    $('m-speed').textContent = t().vitesse(SPEED_NAMES[speedIndex]);
    $('m-slower').disabled = speedIndex === 0;
    $('m-faster').disabled = speedIndex === SPEEDS.length - 1;
    if (run) $('m-scale').textContent = t().echelle(msText(run.msPerSecond));
  }

  // --- The platters ------------------------------------------------------------------------

  function policyColour(pol) {
    return pol.entry && pol.entry.colour ? pol.entry.colour : '#666';
  }

  function policyName(pol) {
    if (!pol.entry) return pol.name;
    var parameter = pol.name.indexOf(':') >= 0 ? pol.name.slice(pol.name.indexOf(':')) : '';
    return pol.entry[lang].name + parameter;
  }

  // The policy's marker, centred on (x, y), of half-size s, added to the current path.
  function markerPath(ctx, shape, x, y, s) {
    if (shape === 'circle') {
      ctx.moveTo(x + s, y);
      ctx.arc(x, y, s, 0, 2 * Math.PI);
    } else if (shape === 'square') {
      ctx.rect(x - s * 0.85, y - s * 0.85, s * 1.7, s * 1.7);
    } else if (shape === 'triangle') {
      ctx.moveTo(x, y - s * 1.1);
      ctx.lineTo(x + s, y + s * 0.75);
      ctx.lineTo(x - s, y + s * 0.75);
      ctx.closePath();
    } else {
      ctx.moveTo(x, y - s * 1.15);
      ctx.lineTo(x + s * 1.15, y);
      ctx.lineTo(x, y + s * 1.15);
      ctx.lineTo(x - s * 1.15, y);
      ctx.closePath();
    }
  }

  function buildPlatters() {
    var holder = $('m-platters');
    holder.textContent = '';
    holder.className = 'policies-' + run.policies.length;
    platters = run.policies.map(function (pol, p) {
      var canvas = document.createElement('canvas');
      canvas.id = 'modelled-platter-' + p;
      canvas.className = 'platter';
      holder.appendChild(canvas);
      // Opaque and desynchronised from the page's paint: each frame reaches the screen
      // without the page being composited again, which costs the tab a fraction of it.
      var ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
      return { canvas: canvas, ctx: ctx, pol: pol, index: p, size: 0 };
    });
    layoutPlatters();
  }

  // Each platter's canvas at its box's width (and its pixel ratio), its cached layers and
  // its requests' places redrawn for that size.
  function layoutPlatters() {
    var ratio = window.devicePixelRatio || 1;
    platters.forEach(function (pl) {
      var columns = columnsOf();
      var css = Math.floor((pl.canvas.parentNode.clientWidth - GRID_GAP_PX * (columns - 1)) /
                           columns);
      css = Math.max(220, Math.min(480, css));
      if (css === pl.size && ratio === pl.ratio) return;
      pl.size = css;
      pl.ratio = ratio;
      pl.canvas.style.width = css + 'px';
      pl.canvas.style.height = (css + HEADER_PX) + 'px';
      pl.canvas.width = Math.round(css * ratio);
      pl.canvas.height = Math.round((css + HEADER_PX) * ratio);
      cachePlatter(pl);
    });
    askFrame();
  }

  var HEADER_PX = 40;
  var GRID_GAP_PX = 12; // as lab.html's #m-platters

  function columnsOf() {
    // As the page's style lays them out: side by side, or two by two in a narrow window.
    var n = run.policies.length;
    return window.matchMedia('(max-width: 1240px)').matches ? Math.min(n, 2) : n;
  }

  // The platter's geometry in CSS pixels: its centre, the outer and inner radii of its
  // recorded band, and a track's radius.
  function geometry(pl) {
    var size = pl.size;
    var g = { cx: size / 2, cy: HEADER_PX + size / 2, outer: size / 2 - 22 };
    g.inner = g.outer * 0.3;
    var c = run.disk.cylinders;
    g.spacing = (g.outer - g.inner) / c;
    g.radius = function (cyl) { return g.outer - (cyl + 0.5) * g.spacing; };
    g.marker = Math.max(3, Math.min(9, g.spacing * 0.36));
    return g;
  }

  function layer(pl, w, h) {
    var c = document.createElement('canvas');
    c.width = Math.round(w * pl.ratio);
    c.height = Math.round(h * pl.ratio);
    var ctx = c.getContext('2d');
    ctx.scale(pl.ratio, pl.ratio);
    return { canvas: c, ctx: ctx };
  }

  // A step among 1, 2, 5 times a power of ten, the smallest that cuts n into `parts` or fewer.
  function niceStep(n, parts) {
    var step = 1;
    for (var power = 1; ; power *= 10) {
      for (var m = 0; m < 3; m++) {
        step = [1, 2, 5][m] * power;
        if (n / step <= parts) return step;
      }
    }
  }

  // The smallest step that divides n (so that the marks are evenly spaced all round) and
  // leaves `most` marks or fewer; n itself when none does.
  function divisorStep(n, most) {
    for (var d = 1; d <= n; d++) if (n % d === 0 && n / d <= most) return d;
    return n;
  }

  // What does not change while the platter turns, drawn once: the platter and its tracks
  // (every track when there are few, else a ring every so many cylinders), the cylinder
  // numbers at a few rings; the sectors' spokes and numbers on a layer of their own, turned
  // as a whole at each frame; each request's place on that layer.
  function cachePlatter(pl) {
    var g = geometry(pl);
    pl.g = g;
    var disk = run.disk;
    var size = pl.size;
    var base = layer(pl, size, size + HEADER_PX);
    var ctx = base.ctx;
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, size, size + HEADER_PX);
    ctx.fillStyle = '#e9ecf1';
    ctx.beginPath();
    ctx.arc(g.cx, g.cy, g.outer + 4, 0, 2 * Math.PI);
    ctx.fill();
    ctx.strokeStyle = '#9aa3b1';
    ctx.lineWidth = 1;
    ctx.stroke();
    var c = disk.cylinders;
    var every = c <= 40 ? 1 : niceStep(c, 20);
    ctx.strokeStyle = '#c3cad5';
    ctx.beginPath();
    for (var k = 0; k <= c; k += every) {
      ctx.moveTo(g.cx + g.outer - k * g.spacing, g.cy);
      ctx.arc(g.cx, g.cy, g.outer - k * g.spacing, 0, 2 * Math.PI);
    }
    ctx.moveTo(g.cx + g.inner, g.cy);
    ctx.arc(g.cx, g.cy, g.inner, 0, 2 * Math.PI);
    ctx.stroke();
    ctx.fillStyle = '#d3d8e0';
    ctx.beginPath();
    ctx.arc(g.cx, g.cy, g.inner * 0.75, 0, 2 * Math.PI);
    ctx.fill();
    // The header's policy: its marker and its name.
    ctx.beginPath();
    markerPath(ctx, SHAPES[pl.index % SHAPES.length], 10, 13, 6);
    ctx.fillStyle = policyColour(pl.pol);
    ctx.fill();
    ctx.strokeStyle = '#1d2330';
    ctx.lineWidth = 1;
    ctx.stroke();
    ctx.font = '600 15px system-ui, sans-serif';
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    ctx.fillStyle = '#1d2330';
    ctx.fillText(policyName(pl.pol), 22, 13);
    pl.base = base.canvas;

    // The cylinder numbers, on the left along the radius opposite the head, drawn over
    // the turning spokes at each frame: as many as the band has room for, a label's width
    // apart, the last cylinder's among them.
    var room = Math.max(1, Math.floor((g.outer - g.inner) / (7 * String(c - 1).length + 12)));
    var labelled = c <= room ? 1 : niceStep(c, room);
    var shownCyl = [];
    for (var cyl = 0; cyl < c; cyl += labelled) shownCyl.push(cyl);
    if (shownCyl[shownCyl.length - 1] !== c - 1) {
      if ((c - 1 - shownCyl[shownCyl.length - 1]) * g.spacing < 30 && shownCyl.length > 1)
        shownCyl.pop();
      shownCyl.push(c - 1);
    }
    pl.cylinderLabels = shownCyl.map(function (cy) {
      return { sprite: sprite(pl, String(cy), '11px system-ui, sans-serif', '#3b4454', true),
               x: g.cx - g.radius(cy) };
    });

    // The spokes, one path stroked turned at each frame: every sector boundary when there
    // are few, else one every so many; sector 0's start apart, drawn darker, so that the
    // turning reads on any disk; the sector numbers outside the band when there are few.
    var s = disk.sectors;
    var spokeEvery = divisorStep(s, 24);
    var sectorAngle = 2 * Math.PI / s;
    pl.spokes = new Path2D();
    for (var k2 = spokeEvery; k2 < s; k2 += spokeEvery) {
      var a = -k2 * sectorAngle;
      pl.spokes.moveTo(g.inner * Math.cos(a), g.inner * Math.sin(a));
      pl.spokes.lineTo(g.outer * Math.cos(a), g.outer * Math.sin(a));
    }
    pl.index0 = new Path2D();
    pl.index0.moveTo(g.inner * 0.75, 0);
    pl.index0.lineTo(g.outer + 4, 0);
    pl.numbered = [];
    for (var k3 = 0, every3 = divisorStep(s, 12); k3 < s; k3 += every3) {
      pl.numbered.push({ sprite: sprite(pl, String(k3), '11px system-ui, sans-serif', '#3b4454',
                                        true),
                         angle: -(k3 + 0.5) * sectorAngle });
    }

    // Each of the policy's requests' place on the turning layer: its track, the middle of
    // its first sector.
    var pol = pl.pol;
    pl.x = new Float32Array(pol.rows.length);
    pl.y = new Float32Array(pol.rows.length);
    for (var j = 0; j < pol.rows.length; j++) {
      var row = pol.rows[j];
      var r = g.radius(run.cylinder[row]);
      var angle = -(run.sector[row] + 0.5) * sectorAngle;
      pl.x[j] = r * Math.cos(angle);
      pl.y[j] = r * Math.sin(angle);
    }
  }

  function drawPlatters() {
    if (!run) return;
    platters.forEach(drawPlatter);
  }

  // One platter at the played time: the turning layer at the platter's angle with the
  // requests pending on it, the one in service marked, the arm on its cylinder, the ones
  // just served flashing, and the policy's name, its served count and the time above.
  function drawPlatter(pl) {
    var ctx = pl.ctx;
    var pol = pl.pol;
    var g = pl.g;
    var disk = run.disk;
    var ms = api.time_ms;
    var shape = SHAPES[pl.index % SHAPES.length];
    var colour = policyColour(pol);
    // The base is opaque: drawn at the canvas's own pixels, it is a plain copy.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(pl.base, 0, 0);
    ctx.setTransform(pl.ratio, 0, 0, pl.ratio, 0, 0);

    // The sector position under the head (at the platter's right, on its horizontal
    // radius) is ms / st + phase: the platter is turned by that many sectors.
    var position = (ms / disk.sectorMs + disk.phase) % disk.sectors;
    var turn = position * 2 * Math.PI / disk.sectors;
    var served = upperBound(pol.ends, ms);
    var current = served < pol.rows.length && pol.starts[served] <= ms ? served : -1;
    ctx.save();
    ctx.translate(g.cx, g.cy);
    ctx.rotate(turn);
    ctx.strokeStyle = '#aeb6c3';
    ctx.lineWidth = 1;
    ctx.stroke(pl.spokes);
    ctx.strokeStyle = '#4a5262';
    ctx.lineWidth = 2;
    ctx.stroke(pl.index0);
    ctx.restore();
    // The cylinder numbers over the spokes, under the requests.
    for (var c = 0; c < pl.cylinderLabels.length; c++) {
      var label = pl.cylinderLabels[c];
      drawSprite(ctx, label.sprite, label.x, g.cy);
    }
    // The requests turn with the platter, their markers kept upright: a request's place on
    // the canvas is its place on the platter turned.
    var cos = Math.cos(turn), sin = Math.sin(turn);
    var xOf = function (j) { return g.cx + pl.x[j] * cos - pl.y[j] * sin; };
    var yOf = function (j) { return g.cy + pl.x[j] * sin + pl.y[j] * cos; };
    // The pending requests are among those served after the served ones: the walk stops
    // once it has met as many as have arrived and not ended.
    // A crowd (a saturated run's queue) is drawn as plain squares on whole pixels, filled,
    // not outlined: the policy's shape is in the header, and outlining hundreds of markers a
    // frame costs the tab more than the rest of the frame.
    ctx.beginPath();
    ctx.fillStyle = colour;
    var pending = upperBound(pol.arrivals, ms) - served - (current >= 0 ? 1 : 0);
    var crowd = pending > CROWD;
    var drawn = 0;
    for (var j = current >= 0 ? current + 1 : served; j < pol.rows.length && drawn < pending; j++) {
      if (run.arrival[pol.rows[j]] > ms) continue;
      if (crowd) ctx.fillRect(Math.round(xOf(j)) - 2, Math.round(yOf(j)) - 2, 5, 5);
      else markerPath(ctx, shape, xOf(j), yOf(j), g.marker);
      if (++drawn >= PENDING_DRAWN) break;
    }
    if (!crowd) {
      ctx.fill();
      ctx.lineWidth = 1;
      ctx.strokeStyle = '#1d2330';
      ctx.stroke();
    }
    if (current >= 0) {
      ctx.beginPath();
      markerPath(ctx, shape, xOf(current), yOf(current), g.marker + 3);
      ctx.fillStyle = colour;
      ctx.fill();
      ctx.lineWidth = 3;
      ctx.strokeStyle = '#e0a000';
      ctx.stroke();
      ctx.lineWidth = 1;
      ctx.strokeStyle = '#1d2330';
      ctx.stroke();
    }
    // The requests served in the last moments: a ring that grows and fades where each was.
    var fade = SERVED_MARK_S * run.msPerSecond;
    for (var k = lowerBound(pol.ends, ms - fade); k < served; k++) {
      var age = (ms - pol.ends[k]) / fade;
      ctx.globalAlpha = 1 - age;
      ctx.beginPath();
      ctx.arc(xOf(k), yOf(k), g.marker + 3 + age * 12, 0, 2 * Math.PI);
      ctx.lineWidth = 2.5;
      ctx.strokeStyle = '#1d8f3a';
      ctx.stroke();
    }
    ctx.globalAlpha = 1;
    // The arm comes in from the right and stops its head over its cylinder's track.
    var r = g.radius(armAt(pol, ms));
    var headX = g.cx + r;
    ctx.fillStyle = '#6b7486';
    ctx.fillRect(headX + 5, g.cy - 3, pl.size - headX - 7, 6);
    ctx.beginPath();
    ctx.moveTo(headX - 1, g.cy);
    ctx.lineTo(headX + 8, g.cy - 7);
    ctx.lineTo(headX + 8, g.cy + 7);
    ctx.closePath();
    ctx.fillStyle = '#1d2330';
    ctx.fill();

    // The sector numbers turn with the platter, upright, over the arm: the one under the
    // head reads.
    var numberRadius = g.outer + 11;
    for (var q = 0; q < pl.numbered.length; q++) {
      var a = pl.numbered[q].angle + turn;
      drawSprite(ctx, pl.numbered[q].sprite, g.cx + numberRadius * Math.cos(a),
                 g.cy + numberRadius * Math.sin(a));
    }

    // The header (its marker and name are on the base): the time, the served count and
    // the requests waiting.
    ctx.font = '13px system-ui, sans-serif';
    ctx.fillStyle = '#3b4454';
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'right';
    ctx.fillText('t = ' + msText(ms) + ' ms', pl.size - 4, 13);
    ctx.textAlign = 'left';
    var waiting = upperBound(pol.arrivals, ms) - served;
    ctx.fillText(t().servies(grouped(served), grouped(pol.rows.length)) + ' · ' +
                 t().attente(grouped(waiting)), 10, 32);
    if (waiting > PENDING_DRAWN && $('m-crowd').hidden) $('m-crowd').hidden = false;
  }

  // A text drawn once on a canvas of its own, to be copied at each frame where drawing
  // its glyphs again would cost more; with a white halo where it lies over lines.
  function sprite(pl, text, font, colour, halo) {
    var probe = pl.ctx;
    probe.font = font;
    var w = Math.ceil(probe.measureText(text).width) + 6;
    var h = 18;
    var l = layer(pl, w, h);
    l.ctx.font = font;
    l.ctx.textBaseline = 'middle';
    l.ctx.textAlign = 'center';
    if (halo) {
      l.ctx.lineWidth = 3;
      l.ctx.strokeStyle = '#fff';
      l.ctx.strokeText(text, w / 2, h / 2);
    }
    l.ctx.fillStyle = colour;
    l.ctx.fillText(text, w / 2, h / 2);
    return { canvas: l.canvas, w: w, h: h };
  }

  function drawSprite(ctx, sp, x, y) {
    ctx.drawImage(sp.canvas, Math.round(x - sp.w / 2), Math.round(y - sp.h / 2), sp.w, sp.h);
  }

  // --- The tables ---------------------------------------------------------------------------

  function buildTables() {
    var tabs = $('m-tabs');
    var holder = $('m-tables');
    tabs.textContent = '';
    holder.textContent = '';
    var columns = TABLE_CELLS.map(function (c) { return run.col[c]; });
    run.policies.forEach(function (pol, p) {
      var tab = document.createElement('button');
      tab.type = 'button';
      tab.className = 'tab';
      tab.id = 'modelled-tab-' + p;
      tab.addEventListener('click', function () { showTab(p); });
      tabs.appendChild(tab);
      var box = document.createElement('div');
      box.className = 'table-box';
      box.id = 'modelled-table-box-' + p;
      var note = document.createElement('p');
      note.className = 'note';
      note.hidden = true;
      box.appendChild(note);
      var scroller = document.createElement('div');
      scroller.className = 'scroller';
      var table = document.createElement('table');
      table.id = 'modelled-table-' + p;
      var head = table.createTHead().insertRow();
      for (var k = 0; k < TABLE_CELLS.length; k++) head.appendChild(document.createElement('th'));
      table.createTBody();
      scroller.appendChild(table);
      box.appendChild(scroller);
      holder.appendChild(box);
      pol.table = { table: table, body: table.tBodies[0], note: note, scroller: scroller,
                    shown: 0, columns: columns, tab: tab };
    });
    nameTables();
    showTab(0);
  }

  function nameTables() {
    run.policies.forEach(function (pol) {
      var tb = pol.table;
      tb.tab.textContent = policyName(pol);
      var cells = tb.table.tHead.rows[0].cells;
      t().colonnes.forEach(function (name, k) { cells[k].textContent = name; });
      showHidden(pol);
    });
  }

  function showTab(p) {
    run.policies.forEach(function (pol, q) {
      pol.table.tab.classList.toggle('chosen', q === p);
      pol.table.tab.setAttribute('aria-pressed', q === p ? 'true' : 'false');
      $('modelled-table-box-' + q).hidden = q !== p;
    });
    var shown = run.policies[p].table.scroller;
    shown.scrollTop = shown.scrollHeight;
  }

  function addRow(pol, j, before) {
    var tb = pol.table;
    var cells = rowCells(pol.rows[j]);
    var tr = document.createElement('tr');
    for (var k = 0; k < tb.columns.length; k++) {
      var td = document.createElement('td');
      td.textContent = cells[tb.columns[k]];
      tr.appendChild(td);
    }
    tb.body.insertBefore(tr, before || null);
  }

  // Each table holds the rows served by the played time, its last TABLE_ROWS only; returns
  // whether any changed.
  function updateTables() {
    var changed = false;
    run.policies.forEach(function (pol) {
      var tb = pol.table;
      var served = upperBound(pol.ends, api.time_ms);
      if (served === tb.shown) return;
      changed = true;
      // The table follows its last row when the reader is at its end, not when they have
      // scrolled up to read.
      var sc = tb.scroller;
      var following = sc.scrollTop + sc.clientHeight >= sc.scrollHeight - 4;
      var first = Math.max(0, served - TABLE_ROWS);
      var shownFirst = Math.max(0, tb.shown - TABLE_ROWS);
      if (served > tb.shown && tb.shown > first) {
        for (var j = tb.shown; j < served; j++) addRow(pol, j);
        for (var drop = first - shownFirst; drop > 0; drop--) tb.body.firstChild.remove();
      } else if (served < tb.shown && served > shownFirst) {
        for (var k = tb.shown - served; k > 0; k--) tb.body.lastChild.remove();
        for (var m = shownFirst - 1; m >= first; m--) addRow(pol, m, tb.body.firstChild);
      } else {
        tb.body.textContent = '';
        for (var i = first; i < served; i++) addRow(pol, i);
      }
      tb.shown = served;
      showHidden(pol);
      if (following) sc.scrollTop = sc.scrollHeight;
    });
    return changed;
  }

  function showHidden(pol) {
    var tb = pol.table;
    var hidden = Math.max(0, tb.shown - TABLE_ROWS);
    tb.note.hidden = !hidden;
    if (hidden) tb.note.textContent = t().masquees(grouped(hidden));
  }

  // --- The response-time distribution ---------------------------------------------------------

  function buildCdf() {
    var holder = $('m-cdf');
    holder.textContent = '';
    var canvas = document.createElement('canvas');
    canvas.id = 'modelled-cdf';
    holder.appendChild(canvas);
    var top = 0;
    for (var i = 0; i < run.n; i++) if (run.response[i] > top) top = run.response[i];
    var step = niceStep(top || 1, 8);
    cdf = { canvas: canvas, width: 0, xMax: Math.max(step, Math.ceil(top / step) * step),
            xStep: step };
    layoutCdf();
  }

  function layoutCdf() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(320, $('m-cdf').clientWidth);
    cdf.width = width;
    cdf.height = 300;
    cdf.ratio = ratio;
    cdf.canvas.style.width = width + 'px';
    cdf.canvas.style.height = cdf.height + 'px';
    cdf.canvas.width = Math.round(width * ratio);
    cdf.canvas.height = Math.round(cdf.height * ratio);
    drawCdf();
  }

  // Every policy's distribution of the responses served by the played time: the fraction
  // of its requests served within x ms, a step curve read off the responses in their
  // sorted order, one point a pixel column at most.
  function drawCdf() {
    if (!cdf) return;
    var ctx = cdf.canvas.getContext('2d');
    var w = cdf.width, h = cdf.height;
    var left = 56, right = w - 30, top = 14, bottom = h - 40;
    ctx.setTransform(cdf.ratio, 0, 0, cdf.ratio, 0, 0);
    ctx.clearRect(0, 0, w, h);
    ctx.font = '12px system-ui, sans-serif';
    ctx.fillStyle = '#5b6473';
    ctx.strokeStyle = '#e1e5eb';
    ctx.lineWidth = 1;
    ctx.textAlign = 'right';
    ctx.textBaseline = 'middle';
    ctx.beginPath();
    for (var q = 0; q <= 4; q++) {
      var y = bottom - (bottom - top) * q / 4;
      ctx.moveTo(left, y);
      ctx.lineTo(right, y);
      ctx.fillText(String(q / 4).replace('.', t().decimal), left - 6, y);
    }
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    var xs = function (v) { return left + (right - left) * v / cdf.xMax; };
    for (var v = 0; v <= cdf.xMax + 1e-9; v += cdf.xStep) {
      ctx.moveTo(xs(v), top);
      ctx.lineTo(xs(v), bottom);
      ctx.fillText(grouped(+v.toPrecision(12)).replace('.', t().decimal), xs(v), bottom + 5);
    }
    ctx.stroke();
    ctx.fillText(t().axeX, (left + right) / 2, bottom + 22);
    ctx.save();
    ctx.translate(14, (top + bottom) / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.textBaseline = 'middle';
    ctx.fillText(t().axeY, 0, 0);
    ctx.restore();
    ctx.strokeStyle = '#9aa3b1';
    ctx.strokeRect(left, top, right - left, bottom - top);

    run.policies.forEach(function (pol, p) {
      var served = upperBound(pol.ends, api.time_ms);
      var total = pol.rows.length;
      var shape = SHAPES[p % SHAPES.length];
      var colour = policyColour(pol);
      var points = [];
      var count = 0;
      var lastX = -1;
      // The responses served by the played time, sorted (a typed array sorts its numbers
      // natively, in a few milliseconds for 20,000).
      var sorted = pol.sorted.subarray(0, served);
      for (var m = 0; m < served; m++) sorted[m] = run.response[pol.rows[m]];
      sorted.sort();
      for (var k = 0; k < served; k++) {
        count++;
        var x = xs(sorted[k]);
        var y = bottom - (bottom - top) * count / total;
        if (points.length && Math.round(x) === lastX) {
          points[points.length - 1][2] = y;
        } else {
          points.push([x, points.length ? points[points.length - 1][2] : bottom, y]);
          lastX = Math.round(x);
        }
      }
      if (!points.length) return;
      ctx.setLineDash(DASHES[p % DASHES.length]);
      ctx.lineWidth = 2.5;
      ctx.strokeStyle = colour;
      ctx.beginPath();
      ctx.moveTo(left, bottom);
      points.forEach(function (pt) {
        ctx.lineTo(pt[0], pt[1]);
        ctx.lineTo(pt[0], pt[2]);
      });
      ctx.stroke();
      ctx.setLineDash([]);
      // Markers along the curve, a few each, offset by policy so that they do not overlap.
      ctx.beginPath();
      var gap = Math.max(1, Math.floor(points.length / 6));
      for (var m = Math.floor(gap * p / 4); m < points.length; m += gap) {
        markerPath(ctx, shape, points[m][0], points[m][2], 5);
      }
      markerPath(ctx, shape, points[points.length - 1][0], points[points.length - 1][2], 5);
      ctx.fillStyle = colour;
      ctx.fill();
      ctx.lineWidth = 1;
      ctx.strokeStyle = '#1d2330';
      ctx.stroke();
    });

    // The legend inside the plot: each policy's dash, marker and name.
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    ctx.font = '13px system-ui, sans-serif';
    var legendWidth = 0;
    run.policies.forEach(function (pol) {
      legendWidth = Math.max(legendWidth, ctx.measureText(policyName(pol)).width);
    });
    // Bottom right, where a distribution's curves seldom are.
    var boxWidth = legendWidth + 66;
    var boxHeight = run.policies.length * 20 + 8;
    var boxX = right - 4 - boxWidth;
    var boxY = bottom - 4 - boxHeight;
    ctx.fillStyle = 'rgba(255,255,255,0.9)';
    ctx.fillRect(boxX, boxY, boxWidth, boxHeight);
    run.policies.forEach(function (pol, p) {
      var y = boxY + 14 + p * 20;
      var x = boxX + 8;
      ctx.setLineDash(DASHES[p % DASHES.length]);
      ctx.strokeStyle = policyColour(pol);
      ctx.lineWidth = 2.5;
      ctx.beginPath();
      ctx.moveTo(x, y);
      ctx.lineTo(x + 40, y);
      ctx.stroke();
      ctx.setLineDash([]);
      ctx.beginPath();
      markerPath(ctx, SHAPES[p % SHAPES.length], x + 20, y, 5);
      ctx.fillStyle = policyColour(pol);
      ctx.fill();
      ctx.lineWidth = 1;
      ctx.strokeStyle = '#1d2330';
      ctx.stroke();
      ctx.fillStyle = '#1d2330';
      ctx.fillText(policyName(pol), x + 48, y);
    });
  }

  // --- Downloads --------------------------------------------------------------------------

  function download(text, type, name) { page.download(text, type, name); }

  // --- Wiring -------------------------------------------------------------------------------

  function readLink() {
    forgetProblems();
    var l = readFragment(false).lang;
    if (l === 'en' || l === 'fr') lang = l;
    var pairs = readFragment(true);
    if (pairs.lang !== undefined && pairs.lang !== 'en' && pairs.lang !== 'fr')
      noteProblem(function (tt) { return tt.langueInconnue(shortened(pairs.lang)); });
    if (pairs.mode !== 'modelled') {
      noteProblem(function (tt) { return tt.modeInconnu(shortened(pairs.mode || '')); });
    }
    $('m-disk').querySelectorAll('option.asked').forEach(function (o) { o.remove(); });
    fillForm(pairs);
    applyLanguage();
    runForm(true);
  }

  function keyDown(ev) {
    if (ev.ctrlKey || ev.altKey || ev.metaKey) return;
    var target = ev.target;
    var tag = target && target.tagName;
    var typing = tag === 'TEXTAREA' || tag === 'SELECT' ||
                 (tag === 'INPUT' && !/^(checkbox|radio|range|button|submit)$/.test(target.type));
    if (typing) return;
    var actions = { p: function () { if (api.playing) pause(); else play(); },
                    n: function () { step(1); }, b: function () { step(-1); },
                    '+': function () { setSpeed(speedIndex + 1); },
                    '-': function () { setSpeed(speedIndex - 1); } };
    var action = actions[ev.key];
    if (!action) return;
    ev.preventDefault();
    action();
  }

  // Starts the mode with the lab module loaded: the form from the module's description and
  // the link, then the link's run.
  // loaded: the module; shared: the page's state, where the tests find this mode's; tools:
  // what the two modes share of lab.js (ask, download, grouped, shortened, showMessage).
  function start(loaded, shared, tools) {
    module = loaded;
    page = tools;
    shared.modelled = api;
    if (!module._simdisque_lab_modelled_describe) {
      showMessage(texts[readFragment(false).lang === 'en' ? 'en' : 'fr'].sansPorte);
      api.fault = texts.en.sansPorte;
      return;
    }
    described = describe();
    described.policies.forEach(function (p) { policyByKey[p.key] = p; });
    $('textbook').hidden = true;
    $('modelled').hidden = false;
    var select = $('m-disk');
    described.presets.forEach(function (p) {
      var o = document.createElement('option');
      o.value = p.name;
      o.textContent = p.name;
      o.title = p.source || '';
      select.appendChild(o);
    });
    buildPolicyBoxes();
    select.addEventListener('change', showPlaceholders);
    $('m-workload').addEventListener('change', showWorkload);
    $('m-form').addEventListener('submit', function (ev) {
      ev.preventDefault();
      forgetProblems();
      history.replaceState(null, '', '#' + formLink());
      runForm(false);
    });
    $('m-play').addEventListener('click', function () { if (api.playing) pause(); else play(); });
    $('m-next').addEventListener('click', function () { step(1); });
    $('m-back').addEventListener('click', function () { step(-1); });
    $('m-start-button').addEventListener('click', function () { api.seek(0); });
    $('m-faster').addEventListener('click', function () { setSpeed(speedIndex + 1); });
    $('m-slower').addEventListener('click', function () { setSpeed(speedIndex - 1); });
    $('m-time').addEventListener('input', function () {
      pause();
      seekTo(+$('m-time').value);
    });
    $('m-csv').addEventListener('click', function () {
      if (run) download(api.csv, 'text/csv', 'requests.csv');
    });
    $('m-json').addEventListener('click', function () {
      if (api.results) download(JSON.stringify(api.results, null, 2) + '\n', 'application/json',
                                'results.json');
    });
    $('m-file').addEventListener('click', function () {
      if (api.requestFile !== null) download(api.requestFile, 'text/plain', 'requests.txt');
    });
    $('langue').addEventListener('click', function () {
      lang = lang === 'fr' ? 'en' : 'fr';
      var fragment = location.hash.replace(/^#/, '').split('&').filter(function (p) {
        return p && p.indexOf('lang=') !== 0;
      });
      if (lang === 'en') fragment.push('lang=en');
      history.replaceState(null, '', '#' + fragment.join('&'));
      applyLanguage();
      api.problems = problemSayers.map(function (say) { return say(t()); });
      if (shownFault) sayFault();
      else if (api.problems.length) showMessage(t().lienMalForme(linkFaults()));
      if (run) {
        $('m-crowd').textContent = t().foule(PENDING_DRAWN);
        showCommand();
        platters.forEach(cachePlatter);
        nameTables();
        showTime(true);
        drawCdf();
      }
    });
    document.addEventListener('keydown', keyDown);
    var resizing = 0;
    window.addEventListener('resize', function () {
      clearTimeout(resizing);
      resizing = setTimeout(function () {
        if (!run) return;
        layoutPlatters();
        layoutCdf();
      }, 100);
    });
    readLink();
  }

  window.simdisqueLabModelled = {
    start: start,
    fromLink: function () { if (described) readLink(); },
  };
})();
