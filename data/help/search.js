// The search page of the Vlietkompas help (the same for every language):
// shows the keywords that contain what was typed, also a word passed in the
// address as ?q=word.
(function () {
  var box = document.getElementById("filter");
  var items = document.querySelectorAll("#keywords li");
  function filter() {
    var q = box.value.trim().toLowerCase();
    for (var i = 0; i < items.length; i++)
      items[i].className = items[i].textContent.toLowerCase().indexOf(q) >= 0 ? "" : "hidden";
  }
  var m = /[?&]q=([^&]*)/.exec(window.location.search);
  if (m) box.value = decodeURIComponent(m[1].replace(/\+/g, " "));
  box.addEventListener("input", filter);
  filter();
})();
