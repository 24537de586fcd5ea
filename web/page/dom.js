// The page's element of this id.
export const $ = (id) => document.getElementById(id);
